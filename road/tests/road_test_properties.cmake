# Read by CTest once the road's tests are listed: each holds two of the run's processors
# and starts as many lavapipe rasteriser threads, as a window test that draws with the
# renderer does. A road's frames wait on the rasteriser (half the road's processor time
# is its threads'): two of them take the file menu's road in 27 s where one takes 39 s,
# at the same processor time (1.7 CPU seconds a second with two, measured one at a time:
# the rasteriser's threads, the Gfx Thread's display lists and framebuffer read-backs and
# the game's threads), and a loaded machine gives the road twice the rasteriser's share.
if(road_tests_TESTS)
  set_tests_properties(${road_tests_TESTS} PROPERTIES PROCESSORS 2 ENVIRONMENT LP_NUM_THREADS=2)
endif()
