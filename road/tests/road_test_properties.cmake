# Read by CTest once the road's tests and the window tests are listed. Each road test
# holds two of the run's processors and starts as many lavapipe rasteriser threads, as a
# window test that draws with the renderer does. A road's frames wait on the rasteriser
# (half the road's processor time is its threads'): two of them take the file menu's road
# in 27 s where one takes 39 s, at the same processor time (1.7 CPU seconds a second with
# two, measured one at a time: the rasteriser's threads, the Gfx Thread's display lists
# and framebuffer read-backs and the game's threads), and a loaded machine gives the road
# twice the rasteriser's share.
if(road_tests_TESTS)
  set_tests_properties(${road_tests_TESTS} PROPERTIES PROCESSORS 2 ENVIRONMENT LP_NUM_THREADS=2)
endif()

# Lavapipe compiles each shader variant the renderer draws with at its first draw, with
# LLVM on one thread of its own, and keeps the machine code in its disk cache (~/.cache,
# or MESA_SHADER_CACHE_DIR). With a cold cache (a fresh machine, or any change to the
# renderer's shaders) every road started at once compiled the same variants at once, the
# three uber pipelines' among them (seconds apiece): a road's first draws waited a minute
# and more beside the others', and on a loaded machine roads stopped at their hang
# deadlines. So one road fills the cache before the others start, and checks what it
# draws as they do: the battle's road (from the entry through the logos, the title and
# the file select into the room and a battle), in which the other roads find all their
# variants but a few dozen small ones of their own stretches. The program draws its
# window and menus with variants of its own besides: its road (its window, the logos to
# the room) runs next, on the cache the battle's road filled, and fills it for the other
# window tests.
# shader_cache_setup(<fixture> <setup test> <tests>...): the setup test runs before the
# tests, and its fixture brings it into every run of theirs.
function(shader_cache_setup fixture setup)
  # (IN_LIST is not known where CTest reads this.)
  list(FIND ARGN ${setup} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "No test ${setup} to fill the shader cache for the ${fixture} tests")
  endif()
  set(required ${ARGN})
  list(REMOVE_ITEM required ${setup})
  set_tests_properties(${setup} PROPERTIES FIXTURES_SETUP ${fixture})
  set_tests_properties(${required} PROPERTIES FIXTURES_REQUIRED ${fixture})
endfunction()

# The roads: the tests of a road suite (GameRoad<stretch>, its twins among them), not
# the road's checks that draw nothing.
set(road_setup GameRoadBattle.IntoTheRoomAndOnIntoTheEnemysBattleWhichThePlayerWins)
if(road_tests_TESTS)
  set(road_runs ${road_tests_TESTS})
  list(FILTER road_runs INCLUDE REGEX "^GameRoad[A-Za-z]+\\.")
  shader_cache_setup(road_shaders ${road_setup} ${road_runs})
endif()
# The window tests, each of which starts the program but the screen reads' check. The
# program's road waits for the battle's road where both are listed.
if(road_window_tests_TESTS)
  set(program_runs ${road_window_tests_TESTS})
  list(FILTER program_runs EXCLUDE REGEX "^ProgramScreen\\.")
  set(program_setup
      ProgramWindow.OnTheRoadCartridgeTheProgramGoesFromTheLogosAndTheTitleThroughTheFileSelectIntoTheRoom)
  shader_cache_setup(program_shaders ${program_setup} ${program_runs})
  if(road_tests_TESTS)
    set_tests_properties(${program_setup} PROPERTIES FIXTURES_REQUIRED road_shaders)
  endif()
endif()
