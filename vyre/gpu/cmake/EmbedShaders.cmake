# vyre_embed_shaders(TARGET target OUTPUT_DIR dir SHADERS file.stage.glsl ...
#                    [OPT_FLAGS flag ...] [INCLUDES file ...])
# Compiles each GLSL file (450, or 460 for ray tracing) to SPIR-V with glslangValidator, optimises it with
# spirv-opt (OPT_FLAGS, "-O" unless given) and turns the result into a header <name>_spv.h holding
#   inline constexpr uint32_t <name>_spv[] = {...};
# where <name> is the file name with dots replaced by underscores (without ".glsl").
# The stage comes from the second-to-last extension (vert, frag, comp, geom, rgen, rmiss, rchit...).
# INCLUDES names the files the shaders #include (from their own folder); each shader is rebuilt
# when one of them changes. A target may call this more than once (shaders that need other
# optimiser flags).
find_program(VYRE_GLSLANG glslangValidator REQUIRED)
find_program(VYRE_SPIRV_OPT spirv-opt REQUIRED)
set(VYRE_SPIRV_HEADER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/spirv_header.cmake CACHE INTERNAL "SPIR-V to header step")

function(vyre_embed_shaders)
  cmake_parse_arguments(ARG "" "TARGET;OUTPUT_DIR" "SHADERS;OPT_FLAGS;INCLUDES" ${ARGN})
  if(NOT ARG_OPT_FLAGS)
    set(ARG_OPT_FLAGS -O)
  endif()
  set(includes)
  foreach(include IN LISTS ARG_INCLUDES)
    get_filename_component(path ${include} ABSOLUTE)
    list(APPEND includes ${path})
  endforeach()
  set(headers)
  foreach(shader IN LISTS ARG_SHADERS)
    get_filename_component(source ${shader} ABSOLUTE)
    get_filename_component(file ${shader} NAME)
    string(REGEX REPLACE "\\.glsl$" "" base ${file})
    string(REGEX MATCH "[^.]+$" stage ${base})
    string(REPLACE "." "_" symbol ${base})
    set(spv ${ARG_OUTPUT_DIR}/${symbol}.spv)
    set(opt ${ARG_OUTPUT_DIR}/${symbol}.opt.spv)
    set(header ${ARG_OUTPUT_DIR}/${symbol}_spv.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
      COMMAND ${VYRE_GLSLANG} -V --target-env vulkan1.2 -S ${stage} -o ${spv} ${source}
      COMMAND ${VYRE_SPIRV_OPT} ${ARG_OPT_FLAGS} ${spv} -o ${opt}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${opt} -DOUTPUT=${header} -DSYMBOL=${symbol}_spv
              -P ${VYRE_SPIRV_HEADER_SCRIPT}
      DEPENDS ${source} ${includes} ${VYRE_SPIRV_HEADER_SCRIPT}
      COMMENT "Compiling shader ${file}"
      VERBATIM)
    list(APPEND headers ${header})
  endforeach()
  set(step ${ARG_TARGET}_shaders)
  while(TARGET ${step})
    string(APPEND step _more)
  endwhile()
  add_custom_target(${step} DEPENDS ${headers})
  add_dependencies(${ARG_TARGET} ${step})
  target_include_directories(${ARG_TARGET} PRIVATE ${ARG_OUTPUT_DIR})
endfunction()
