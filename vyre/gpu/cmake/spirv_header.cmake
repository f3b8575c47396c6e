# cmake -DINPUT=file.spv -DOUTPUT=file.h -DSYMBOL=name -P spirv_header.cmake
# Writes the SPIR-V words of INPUT as a constexpr uint32_t array (SPIR-V is little-endian words).
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" length)
math(EXPR remainder "${length} % 8")
if(length EQUAL 0 OR NOT remainder EQUAL 0)
  message(FATAL_ERROR "${INPUT} is not a whole number of SPIR-V words")
endif()
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1u," words "${bytes}")
file(WRITE ${OUTPUT} "#pragma once\n#include <cstdint>\ninline constexpr uint32_t ${SYMBOL}[] = {${words}};\n")
