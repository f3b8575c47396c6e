# cmake -DGLSLANG=glslangValidator -DSTAGE=frag -DINPUT=a.frag.glsl -DOUTPUT=a.h -DSYMBOL=kName
#       -P shader_source_text.cmake
# Writes the program's GLSL source with its includes expanded (the preprocessor's output
# without its line markers) as one string constant.
execute_process(COMMAND ${GLSLANG} -E -S ${STAGE} ${INPUT}
  OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not preprocess ${INPUT}: ${text}${errors}")
endif()
string(REGEX REPLACE "#line [^\n]*\n" "" text "${text}")
string(REGEX REPLACE "#extension GL_GOOGLE_include_directive[^\n]*\n" "" text "${text}")
string(FIND "${text}" ")glsl\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the end of the raw string")
endif()
file(WRITE ${OUTPUT} "#pragma once\ninline constexpr const char ${SYMBOL}[] = R\"glsl(${text})glsl\";\n")
