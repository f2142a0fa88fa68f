# The runner tests start build/bin/barnloop itself, so it must be built first.
if(TARGET test_app)
  add_dependencies(test_app barnloop)
endif()
