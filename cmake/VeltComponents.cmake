# The components, the folders each one needs to build (its own targets and its
# tests), in the order of the layers. A component is a folder that is one layer of
# the build (cmake/VeltLayers.cmake): a top-level folder, or a folder inside one where
# a top-level folder holds several layers (vivezuzor/core, guest/common).
# VELT_COMPONENTS names some of them; the build takes the closure. A name that is no
# component but the folder of some (vivezuzor) names all of those.
# Keep this table true when a folder starts to link another folder's target: a
# missing entry fails at configure time (link items must be targets), not later.
set(velt_all_components platform vivezuzor/core OrvRecomp zuvududezi vivezuzor/runtime vivezuzor/mods rsp
    guest/common guest vivezuzor/start vyre frontend road tools bench)

set(velt_needs_platform "")
set(velt_needs_vivezuzor/core platform)
set(velt_needs_guest/common platform vivezuzor/core)
set(velt_needs_OrvRecomp platform vivezuzor/core)
set(velt_needs_zuvududezi platform vivezuzor/core)
set(velt_needs_vivezuzor/runtime platform vivezuzor/core)
set(velt_needs_vivezuzor/mods platform vivezuzor/core guest/common OrvRecomp vivezuzor/runtime)
set(velt_needs_rsp platform vivezuzor/core)
set(velt_needs_guest platform guest/common zuvududezi vivezuzor/runtime vivezuzor/start)
set(velt_needs_vivezuzor/start platform vivezuzor/runtime vivezuzor/mods zuvududezi rsp guest/common)
set(velt_needs_vyre platform)
set(velt_needs_frontend platform vivezuzor/runtime zuvududezi guest rsp vivezuzor/start vyre)
set(velt_needs_road platform guest frontend vyre)
set(velt_needs_tools guest)
set(velt_needs_bench platform vivezuzor/core vivezuzor/runtime zuvududezi guest rsp vivezuzor/start vyre frontend road
    OrvRecomp)

# velt_selected_components(OUT requested): the components to add, in build order.
# Empty `requested` means all; an unknown name is an error.
function(velt_selected_components out requested)
  if(NOT requested)
    set(${out} ${velt_all_components} PARENT_SCOPE)
    return()
  endif()
  set(pending "")
  foreach(name IN LISTS requested)
    if(name IN_LIST velt_all_components)
      list(APPEND pending ${name})
      continue()
    endif()
    set(inside "")
    foreach(component IN LISTS velt_all_components)
      string(FIND "${component}" "${name}/" position)
      if(position EQUAL 0)
        list(APPEND inside ${component})
      endif()
    endforeach()
    if(NOT inside)
      string(REPLACE ";" ", " known "${velt_all_components}")
      message(FATAL_ERROR "VELT_COMPONENTS names '${name}', which is not a component (known: ${known})")
    endif()
    list(APPEND pending ${inside})
  endforeach()
  set(closure "")
  while(pending)
    list(POP_FRONT pending name)
    if(name IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${name})
    list(APPEND pending ${velt_needs_${name}})
  endwhile()
  set(ordered "")
  foreach(name IN LISTS velt_all_components)
    if(name IN_LIST closure)
      list(APPEND ordered ${name})
    endif()
  endforeach()
  string(REPLACE ";" " " shown "${ordered}")
  message(STATUS "Components: ${shown}")
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()
