# cmake -DINPUT=spirv.hpp11 -DOUTPUT=spirv_opcode_names.h -P spirv_opcode_names.cmake
# Writes the names of the SPIR-V opcodes, from the headers' enumeration, as a table of
# {number, name} rows in the header's order (aliases follow the name they alias).
file(READ ${INPUT} text)
string(FIND "${text}" "enum class Op : unsigned {" begin)
if(begin EQUAL -1)
  message(FATAL_ERROR "${INPUT} has no opcode enumeration")
endif()
string(SUBSTRING "${text}" ${begin} -1 text)
string(FIND "${text}" "OpMax" end)
string(SUBSTRING "${text}" 0 ${end} text)
string(REGEX MATCHALL "Op[A-Za-z0-9_]+ = [0-9]+" entries "${text}")
set(rows "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "(Op[A-Za-z0-9_]+) = ([0-9]+)" "    {\\2, \"\\1\"},\n" row "${entry}")
  string(APPEND rows "${row}")
endforeach()
file(WRITE ${OUTPUT} "#pragma once\n#include <cstdint>\nstruct SpirvOpcodeName {\n  uint32_t opcode;\n  const char* name;\n};\ninline constexpr SpirvOpcodeName kSpirvOpcodeNames[] = {\n${rows}};\n")
