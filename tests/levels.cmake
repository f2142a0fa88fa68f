# The level tests name the functions that allocate when a frame touches the heap;
# that needs the executable's symbols in its dynamic table.
if(TARGET test_levels)
  set_target_properties(test_levels PROPERTIES ENABLE_EXPORTS ON)
endif()
