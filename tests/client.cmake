# The client's tests: view math, meshes and input feeding run anywhere; the
# window tests open Level1, the restaurant (and a small scene of pop-ups) in a real window under
# a virtual display (Xvfb), so they are registered only where xvfb-run is installed.
if(BARNLOOP_CLIENT)
  file(GLOB client_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/client/*.cpp)
  add_executable(test_client ${client_test_sources})
  target_link_libraries(test_client PRIVATE barnloop_client SDL2::SDL2 SDL2_mixer::SDL2_mixer PkgConfig::IMGUI PkgConfig::STB GTest::gtest_main)
  target_include_directories(test_client PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(test_client PRIVATE BARNLOOP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  barnloop_test_compile_options(test_client)
  gtest_discover_tests(test_client DISCOVERY_MODE PRE_TEST TEST_FILTER "-Level1Window*:PopUpWindow*:RestaurantWindow*")

  find_program(BARNLOOP_XVFB_RUN xvfb-run)
  if(BARNLOOP_XVFB_RUN)
    # One virtual display for the whole window suite, tall enough for a window
    # held upright (720x1280); software GL (Mesa llvmpipe).
    add_test(NAME client_window_level1
      COMMAND ${BARNLOOP_XVFB_RUN} -a -s "-screen 0 1280x1280x24 -nolisten tcp"
              $<TARGET_FILE:test_client> --gtest_filter=Level1Window*:PopUpWindow*:RestaurantWindow*)
    set(window_test_environment
      "LIBGL_ALWAYS_SOFTWARE=1;SDL_VIDEODRIVER=x11;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/client/lsan.supp:print_suppressions=0")
    if(BARNLOOP_SANITIZE)
      # The leak check at exit stops every thread, the GL driver's many among them,
      # and on a loaded machine its tracer was seen to crash ("Tracer caught signal
      # 11") after every test had passed. The window suite keeps AddressSanitizer's
      # memory checks; the game's leaks are checked by every other test.
      list(APPEND window_test_environment "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
    set_tests_properties(client_window_level1 PROPERTIES TIMEOUT 240 ENVIRONMENT "${window_test_environment}")
    # A windowed session driven through the window's own pointer and keys,
    # recorded, then replayed headless: the same trace.
    find_program(BARNLOOP_XDOTOOL xdotool)
    if(BARNLOOP_XDOTOOL)
      add_test(NAME client_window_replay
        COMMAND ${BARNLOOP_XVFB_RUN} -a -s "-screen 0 1280x1280x24 -nolisten tcp"
                ${CMAKE_SOURCE_DIR}/tests/client/window-replay.sh $<TARGET_FILE:barnloop>)
      set_tests_properties(client_window_replay PROPERTIES TIMEOUT 120 ENVIRONMENT "${window_test_environment}")
    else()
      message(STATUS "xdotool not found: the recorded window session is not replayed")
    endif()
  else()
    message(STATUS "xvfb-run not found: the client's window tests are not run")
  endif()
endif()
