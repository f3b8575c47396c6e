# The layers of the build and the check that every library links only downward.
#
# A layer is a folder; a target belongs to the layer of the deepest layer folder that
# holds the CMakeLists.txt defining it ("." is the top level, whose option targets
# every layer stands on). Each row names a layer and the layers it stands on directly;
# what those stand on comes with them. A library may link targets of its own layer and
# of the layers below it, nothing else: a link upwards or sideways fails the configure,
# naming the library, the linked target and both layers. Programs (tests, benchmarks,
# the program itself) stand on top and are not checked.
set(velt_layers
  ".="
  "platform=."
  "vivezuzor/core=platform"
  "guest/common=vivezuzor/core"
  # The mod code recompiler: on the runtime's core and the code-generator layer.
  "OrvRecomp=vivezuzor/core"
  "zuvududezi=guest/common"
  "vivezuzor/runtime=guest/common"
  # The mod manager: on the runtime (it reads the cartridge image) and the recompiler.
  "vivezuzor/mods=vivezuzor/runtime,OrvRecomp"
  "rsp=guest/common"
  # The guest subsystems, and beside them the runtime start with the native services.
  "guest=zuvududezi,vivezuzor/runtime,rsp"
  "vivezuzor/start=zuvududezi,vivezuzor/mods,rsp"
  # The renderer, on platform alone; the display-list side on the GPU types alone.
  "vyre/gpu/types=platform"
  "vyre/gpu=vyre/gpu/types"
  "vyre/shaders=vyre/gpu"
  "vyre/presets=platform"
  "vyre/hle=vyre/gpu/types,vyre/presets"
  "vyre/textures=vyre/hle,vyre/shaders"
  "vyre/gui=vyre/textures"
  "vyre/render=vyre/textures,vyre/gui"
  # The front end joins the OS services, the guest code and the renderer.
  "frontend=guest,vivezuzor/start,vyre/render"
  "tools=frontend"
  "bench=frontend,OrvRecomp")

# velt_layer_link_problems(OUT LAYERS <layer>=<lower>,... ... TARGETS <target>=<layer> ...
#   LINKS <target>=<linked>,... ...): one text for each link of the graph that does not
# run downward, and for each fault of the graph itself (a target in no layer, a layer
# below a layer that does not exist, two layers below each other). Links to targets
# the graph does not name (imported libraries) are not judged.
function(velt_layer_link_problems out)
  cmake_parse_arguments(ARG "" "" "LAYERS;TARGETS;LINKS" ${ARGN})
  set(problems "")
  set(layers "")
  foreach(row IN LISTS ARG_LAYERS)
    string(REPLACE "=" ";" pair "${row}")
    list(GET pair 0 layer)
    list(APPEND layers "${layer}")
    set(lower "")
    list(LENGTH pair length)
    if(length GREATER 1)
      list(GET pair 1 lower)
      string(REPLACE "," ";" lower "${lower}")
    endif()
    set("direct_${layer}" ${lower})
  endforeach()
  # What each layer stands on, through every layer below it.
  foreach(layer IN LISTS layers)
    set(below "")
    set(pending ${direct_${layer}})
    while(pending)
      list(POP_FRONT pending lower)
      if(lower IN_LIST below)
        continue()
      endif()
      if(NOT lower IN_LIST layers)
        list(APPEND problems "the layer ${layer} stands on ${lower}, which is no layer")
        continue()
      endif()
      list(APPEND below "${lower}")
      list(APPEND pending ${direct_${lower}})
    endwhile()
    if(layer IN_LIST below)
      list(APPEND problems "the layer ${layer} stands on itself through the layers below it")
    endif()
    set("below_${layer}" ${below})
  endforeach()
  foreach(row IN LISTS ARG_TARGETS)
    string(REPLACE "=" ";" pair "${row}")
    list(GET pair 0 target)
    list(GET pair 1 layer)
    if(NOT layer IN_LIST layers)
      list(APPEND problems "${target} is in ${layer}, which is no layer")
    endif()
    set("layer_of_${target}" "${layer}")
  endforeach()
  foreach(row IN LISTS ARG_LINKS)
    string(REPLACE "=" ";" pair "${row}")
    list(GET pair 0 target)
    set(linked "")
    list(LENGTH pair length)
    if(length GREATER 1)
      list(GET pair 1 linked)
      string(REPLACE "," ";" linked "${linked}")
    endif()
    if(NOT DEFINED "layer_of_${target}")
      continue()
    endif()
    set(layer "${layer_of_${target}}")
    foreach(dependency IN LISTS linked)
      if(NOT DEFINED "layer_of_${dependency}")
        continue()
      endif()
      set(lower "${layer_of_${dependency}}")
      if(NOT lower STREQUAL layer AND NOT lower IN_LIST "below_${layer}")
        list(APPEND problems "${target} (layer ${layer}) links ${dependency} (layer ${lower}), which is not below it")
      endif()
    endforeach()
  endforeach()
  set(${out} ${problems} PARENT_SCOPE)
endfunction()

# velt_check_layer_links(LAYERS ... TARGETS ... LINKS ...): fails the configure with
# every problem velt_layer_link_problems finds in the graph.
function(velt_check_layer_links)
  velt_layer_link_problems(problems ${ARGN})
  if(problems)
    list(REMOVE_DUPLICATES problems)
    string(JOIN "\n  " text ${problems})
    message(FATAL_ERROR "Libraries link only downward, in the layers of cmake/VeltLayers.cmake:\n  ${text}")
  endif()
endfunction()

# The layer of a folder relative to the top level: the deepest layer folder holding it.
function(velt_layer_of_folder out folder)
  set(found ".")
  set(found_length 0)
  foreach(row IN LISTS velt_layers)
    string(REGEX REPLACE "=.*$" "" layer "${row}")
    string(LENGTH "${layer}" length)
    string(FIND "${folder}/" "${layer}/" position)
    if(length GREATER found_length AND position EQUAL 0)
      set(found "${layer}")
      set(found_length ${length})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Checks the build's own graph: every library defined in the tree, its layer and the
# targets it links (privately, publicly and whole).
function(velt_check_layering)
  velt_targets_below(targets ${PROJECT_SOURCE_DIR})
  set(target_rows "")
  set(link_rows "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "LIBRARY$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    velt_layer_of_folder(layer "${folder}")
    list(APPEND target_rows "${target}=${layer}")
    set(items "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        list(APPEND items ${value})
      endif()
    endforeach()
    velt_split_link_items("${items}" whole plain)
    set(linked ${whole} ${plain})
    if(linked)
      list(REMOVE_DUPLICATES linked)
      string(JOIN "," linked ${linked})
      list(APPEND link_rows "${target}=${linked}")
    endif()
  endforeach()
  velt_check_layer_links(LAYERS ${velt_layers} TARGETS ${target_rows} LINKS ${link_rows})
endfunction()
