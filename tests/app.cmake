# The runner tests start build/bin/barnloop itself, so it must be built first.
if(TARGET test_app)
  add_dependencies(test_app barnloop)
endif()

# The runner's summary is tested on its own too, on trace lines made up for it.
if(TARGET test_app)
  target_sources(test_app PRIVATE ${CMAKE_SOURCE_DIR}/src/app/barnloop/RunSummary.cpp
                                  ${CMAKE_SOURCE_DIR}/src/app/barnloop/GoodsWords.cpp)
endif()
if(TARGET test_app AND BARNLOOP_CLIENT)
  target_compile_definitions(test_app PRIVATE BARNLOOP_WITH_CLIENT)
endif()
