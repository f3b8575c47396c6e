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
  # The runtime's core holds the guest views every layer above reads guest memory
  # through (typed loads and stores, record views, typed functions and their declaration).
  "vivezuzor/core=platform"
  # The mod code recompiler: on the runtime's core and the code-generator layer.
  "OrvRecomp=vivezuzor/core"
  "zuvududezi=vivezuzor/core"
  "vivezuzor/runtime=vivezuzor/core"
  # The mod manager: on the runtime (it reads the cartridge image) and the recompiler.
  "vivezuzor/mods=vivezuzor/runtime,OrvRecomp"
  "rsp=vivezuzor/core"
  # The guest toolkit: sections, typed calls, copies, frames and globals, on the views of
  # the runtime's core alone; nothing below the guest code uses it.
  "guest/common=vivezuzor/core"
  # The records and mechanisms the guest subsystems share, one layer below them.
  "guest/game_data=guest/common"
  # The guest subsystems, and beside them the runtime start with the native services.
  "guest=guest/game_data,zuvududezi,vivezuzor/runtime,rsp"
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
  # The game's road: its synthetic cartridge, which lays out the data of the guest
  # subsystems, the road test and the program built for the tests, above the guest code
  # and the front end.
  "road=guest,frontend"
  "tools=frontend"
  "bench=frontend,OrvRecomp,road")

# The guest subsystems from the bottom up: the game's core, the world on it, the menus
# and battles on the world, the overlays (effects, battle and room code) on top. A
# subsystem's code includes the toolkit (guest/...), the shared data layer
# (game_data/...), the generated calls and data names (calls/..., data/...), its own
# headers and those of the subsystems before it here; it reaches a subsystem after it
# only through that subsystem's typed calls and data names. tools/include_check checks
# every include of the tree.
set(velt_guest_order
  # The game's core.
  system_library boot_core audio_engine script_interpreter hud_sprites entities_models messages_items
  # The world.
  effects_maps player_data player_movement game_states script_api entity_kinds field_actions partners
  # Menus and battles.
  pause_file_menus battle_actors battle_core battle_script_api battle_damage battle_menus battle_partners
  action_commands
  # The overlays.
  effect_overlays battle_shared_1 battle_shared_2 battle_unique room_unique_2 room_shared_1 room_shared_2 room_shared_6
  room_npc_1 room_shared_3 room_shared_4 room_shared_5 room_shared_7 room_shared_8 room_shared_9 room_npc_2
  room_npc_3 room_npc_4 room_npc_5 room_npc_6 room_unique_1)

# Includes that break the order for a while, each <file>:<header> (a pattern may stand for
# the name of a file or a header); the check fails on an entry that lets nothing through.
set(velt_lower_layer_include_exceptions
  # The script tests' reset empties the render hook list by the entity code's typed call,
  # which the interpreter's own code never makes.
  "guest/script_interpreter/tests/include/script_interpreter_testing/script_test.h:calls/entities_models.h")

# velt_add_include_check(COMPONENTS <folder>...): checks the includes of the configured
# components (their files; every file of the tree when all are configured) at every
# build where one of their sources changed (tools/include_check), before any guest code
# compiles. A subset checks only what it builds: the other folders' guest libraries, and
# so the subsystems each of them calls, are not configured.
function(velt_add_include_check)
  cmake_parse_arguments(ARG "" "" "COMPONENTS" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  string(JOIN "," order ${velt_guest_order})
  set(exceptions ${velt_lower_layer_include_exceptions})
  # What each guest subsystem calls upward (GUEST_CALLS of velt_guest_library): the only
  # upward includes it may make, of those subsystems' typed calls.
  get_property(call_rows GLOBAL PROPERTY VELT_GUEST_CALL_ROWS)
  # The check runs again when a source of the folders whose includes it judges changes.
  set(globs "")
  foreach(component IN LISTS ARG_COMPONENTS)
    string(REGEX REPLACE "/.*" "" top "${component}")
    if(top MATCHES "^(guest|platform|vivezuzor|zuvududezi|rsp|OrvRecomp|vyre)$")
      list(APPEND globs ${PROJECT_SOURCE_DIR}/${component}/*.h ${PROJECT_SOURCE_DIR}/${component}/*.cpp
           ${PROJECT_SOURCE_DIR}/${component}/*.inc)
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS LIST_DIRECTORIES false ${globs})
  set(components "")
  if(NOT ARG_COMPONENTS STREQUAL velt_all_components)
    string(JOIN "," components ${ARG_COMPONENTS})
    set(components --components=${components})
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/include_check.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/include_check/check_includes.py
            --root ${PROJECT_SOURCE_DIR} "--layers=${velt_layers}" --guest-order ${order}
            "--exceptions=${exceptions}" "--guest-calls=${call_rows}" ${components} --stamp ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/include_check/check_includes.py ${PROJECT_SOURCE_DIR}/cmake/VeltLayers.cmake
            ${sources}
    COMMENT "Checking that includes run only downward"
    VERBATIM)
  add_custom_target(velt_include_check ALL DEPENDS ${stamp})
  if(TARGET guest_common)
    add_dependencies(guest_common velt_include_check)
  endif()
endfunction()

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
