# The link-direction check of VeltLayers.cmake on graphs of its own: each case is a
# small script that checks one graph, run as `cmake -P`; a case passes when the script
# succeeds where the graph runs downward, and fails with the expected text otherwise.
# Then the check of a configured tree (layer_project/) with each kind of upward link.
# Usage: cmake -DWORK=<folder> -P cmake/tests/layer_check_test.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(cmake_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
include(${cmake_dir}/VeltLayers.cmake)
if(NOT WORK)
  message(FATAL_ERROR "WORK (a folder for the case scripts) is not set")
endif()
file(MAKE_DIRECTORY ${WORK})

set(failures "")

# case(NAME EXPECT <text the failure must hold, or PASS> GRAPH <arguments of velt_check_layer_links>)
function(layer_case name)
  cmake_parse_arguments(ARG "" "EXPECT" "GRAPH" ${ARGN})
  set(script ${WORK}/${name}.cmake)
  string(JOIN " " graph ${ARG_GRAPH})
  file(WRITE ${script} "cmake_minimum_required(VERSION 3.25)\ninclude(${cmake_dir}/VeltLayers.cmake)\n"
    "velt_check_layer_links(${graph})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${script} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  if(ARG_EXPECT STREQUAL "PASS")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: expected to pass, failed with: ${err}" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${name}: expected to fail with '${ARG_EXPECT}', passed" PARENT_SCOPE)
  else()
    string(FIND "${err}" "${ARG_EXPECT}" position)
    if(position EQUAL -1)
      set(failures "${failures}\n${name}: expected '${ARG_EXPECT}', got: ${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

set(three_layers LAYERS "low=" "mid=low" "top=mid" TARGETS "a=low" "a2=low" "b=mid" "c=top")

layer_case(clean_graph EXPECT PASS
  GRAPH ${three_layers} LINKS "c=b,a" "b=a" "a=a2" "a2=")
layer_case(upward_link EXPECT "b (layer mid) links c (layer top), which is not below it"
  GRAPH ${three_layers} LINKS "c=b" "b=a,c")
layer_case(every_bad_link_named EXPECT "a (layer low) links c (layer top), which is not below it"
  GRAPH ${three_layers} LINKS "b=c" "a=c")
layer_case(sideways_link EXPECT "l (layer left) links r (layer right), which is not below it"
  GRAPH LAYERS "low=" "left=low" "right=low" TARGETS "l=left" "r=right" LINKS "l=r")
layer_case(imported_links_not_judged EXPECT PASS
  GRAPH ${three_layers} LINKS "a=Threads::Threads,fmt::fmt")
layer_case(target_in_no_layer EXPECT "x is in nowhere, which is no layer"
  GRAPH LAYERS "low=" TARGETS "x=nowhere")
layer_case(layer_on_no_layer EXPECT "the layer mid stands on ghost, which is no layer"
  GRAPH LAYERS "low=" "mid=ghost" TARGETS "a=low")
layer_case(layers_below_each_other EXPECT "the layer p stands on itself through the layers below it"
  GRAPH LAYERS "p=q" "q=p" TARGETS "a=p")

# The project's own table: the links the layers forbid, and some they allow.
set(project_targets TARGETS "vyre_render=vyre/render" "vyre_hle=vyre/hle" "vyre_gui=vyre/gui"
  "vyre_gpu=vyre/gpu" "vyre_presets=vyre/presets" "zuvududezi=zuvududezi" "guest_common=guest/common"
  "OrvRecomp=OrvRecomp" "vivezuzor_core=vivezuzor/core" "vivezuzor_runtime=vivezuzor/runtime"
  "vivezuzor_mods=vivezuzor/mods" "rsp=rsp"
  "vivezuzor=vivezuzor/start" "guest_boot_core=guest" "frontend_core=frontend" "velt_interface=platform")
foreach(case
    "renderer_on_services|vyre_render=zuvududezi|vyre_render (layer vyre/render) links zuvududezi (layer zuvududezi)"
    "display_lists_on_gui|vyre_hle=vyre_gui|vyre_hle (layer vyre/hle) links vyre_gui (layer vyre/gui)"
    "display_lists_on_gpu|vyre_hle=vyre_gpu|vyre_hle (layer vyre/hle) links vyre_gpu (layer vyre/gpu)"
    "recompiler_on_toolkit|OrvRecomp=guest_common|OrvRecomp (layer OrvRecomp) links guest_common (layer guest/common)"
    "core_on_runtime|vivezuzor_core=vivezuzor_runtime|vivezuzor_core (layer vivezuzor/core) links vivezuzor_runtime"
    "services_on_rsp|zuvududezi=rsp|zuvududezi (layer zuvududezi) links rsp (layer rsp)"
    "guest_on_runtime_start|guest_boot_core=vivezuzor|guest_boot_core (layer guest) links vivezuzor (layer vivezuzor/start)"
    "runtime_on_renderer|vivezuzor_runtime=vyre_render|vivezuzor_runtime (layer vivezuzor/runtime) links vyre_render"
    "runtime_on_mods|vivezuzor_runtime=vivezuzor_mods|vivezuzor_runtime (layer vivezuzor/runtime) links vivezuzor_mods"
    "services_on_toolkit|zuvududezi=guest_common|zuvududezi (layer zuvududezi) links guest_common (layer guest/common)"
    "runtime_on_toolkit|vivezuzor_runtime=guest_common|vivezuzor_runtime (layer vivezuzor/runtime) links guest_common"
    "runtime_start_on_toolkit|vivezuzor=guest_common|vivezuzor (layer vivezuzor/start) links guest_common (layer guest/common)"
    "downward_links|frontend_core=vyre_render,vivezuzor,zuvududezi,velt_interface;vivezuzor=vivezuzor_mods,rsp,zuvududezi;vivezuzor_mods=vivezuzor_runtime,OrvRecomp;vivezuzor_runtime=vivezuzor_core;zuvududezi=vivezuzor_core;guest_common=vivezuzor_core;OrvRecomp=vivezuzor_core;vyre_hle=vyre_presets,velt_interface;vyre_gui=vyre_presets;guest_boot_core=zuvududezi,guest_common|PASS")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields -1 expect)
  list(SUBLIST fields 1 -1 links)
  list(REMOVE_AT links -1)
  set(quoted "")
  foreach(link IN LISTS links)
    list(APPEND quoted "\"${link}\"")
  endforeach()
  layer_case(${name} EXPECT "${expect}" GRAPH LAYERS \${velt_layers} ${project_targets} LINKS ${quoted})
endforeach()

# A target's layer is the deepest layer folder holding the folder that defines it.
foreach(case "vyre/gpu/vulkan=vyre/gpu" "vyre/gpu/types=vyre/gpu/types" "vivezuzor/runtime/tests=vivezuzor/runtime"
    "guest/common/testing=guest/common" "guest/common=guest/common" "guest/commonly=guest" "guest/boot_core=guest" "=."
    "cmake=."
    "platform/interface=platform" "frontend/options=frontend")
  string(REPLACE "=" ";" pair "${case}")
  list(GET pair 0 folder)
  list(GET pair 1 expected)
  velt_layer_of_folder(layer "${folder}")
  if(NOT layer STREQUAL expected)
    set(failures "${failures}\nthe folder '${folder}' is in the layer ${layer}, expected ${expected}")
  endif()
endforeach()

# The check of a configured tree: each library's layer from its folder, its links
# private, public, whole and through interface libraries, and a guest subsystem naming a
# higher one among the subsystems whose headers it includes.
foreach(case "clean|PASS" "private_upward|low_lib (layer low) links high_lib (layer high)"
    "public_upward|low_lib (layer low) links high_lib (layer high)"
    "whole_upward|low_lib (layer low) links high_lib (layer high)"
    "interface_upward|low_interface (layer low) links high_test_aid (layer high)"
    "guest_libs_upward|guest_core_a names guest_world_b in GUEST_LIBS, a subsystem not below it")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/layer_project -B ${WORK}/tree_${name}
                          -G Ninja -DCASE=${name}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  if(expect STREQUAL "PASS")
    if(NOT result EQUAL 0)
      string(APPEND failures "\ntree ${name}: expected to configure, failed with: ${err}")
    endif()
  else()
    string(FIND "${err}" "${expect}" position)
    if(result EQUAL 0 OR position EQUAL -1)
      string(APPEND failures "\ntree ${name}: expected to fail with '${expect}', got: ${err}")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "The layer check does not do what it should:${failures}")
endif()
