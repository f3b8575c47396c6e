# Read by CTest once the road's tests are listed: each holds two of the run's processors,
# what one uses (1.8 CPU seconds a second, measured one at a time: the Gfx Thread's display
# lists and framebuffer read-backs, lavapipe's rasteriser thread and the game's threads),
# where a GPU test holds one.
if(road_tests_TESTS)
  set_tests_properties(${road_tests_TESTS} PROPERTIES PROCESSORS 2)
endif()
