enable_language(C)
# The rename shim of the crash campaign (tests/app/CrashCampaignTest.cpp): a
# library loaded into the game with LD_PRELOAD, built beside the executables.
add_library(barnloop_rename_shim MODULE ${CMAKE_SOURCE_DIR}/tests/app/shim/RenameShim.c)
set_target_properties(barnloop_rename_shim PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
target_link_libraries(barnloop_rename_shim PRIVATE ${CMAKE_DL_LIBS})
if(TARGET test_app)
  add_dependencies(test_app barnloop_rename_shim barnloop barnloop-saves)
  target_compile_definitions(test_app PRIVATE
    BARNLOOP_RENAME_SHIM="$<TARGET_FILE:barnloop_rename_shim>")
endif()
