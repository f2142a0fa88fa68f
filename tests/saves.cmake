# Save-file tests that need more than gtest: the interoperability test against
# Mono's standard binary formatter, and a bounded libFuzzer run of the reader.

# ---- interop: SaveInterop.cs compiled with mcs, run by test_saves through mono
find_program(BARNLOOP_MCS mcs)
find_program(BARNLOOP_MONO mono)
if(TARGET test_saves AND BARNLOOP_MCS AND BARNLOOP_MONO)
  set(interop_dir ${CMAKE_BINARY_DIR}/interop)
  set(interop_exe ${interop_dir}/barnloop.exe)
  add_custom_command(OUTPUT ${interop_exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${interop_dir}
    COMMAND ${BARNLOOP_MCS} -nologo -warnaserror -out:${interop_exe} ${CMAKE_SOURCE_DIR}/tests/saves/interop/SaveInterop.cs
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/saves/interop/SaveInterop.cs
    COMMENT "Compiling the save interop program with mcs")
  add_custom_target(saves_interop ALL DEPENDS ${interop_exe})
  add_dependencies(test_saves saves_interop)
  target_compile_definitions(test_saves PRIVATE BARNLOOP_MONO="${BARNLOOP_MONO}" BARNLOOP_INTEROP_EXE="${interop_exe}")
elseif(TARGET test_saves)
  message(STATUS "mono or mcs not found: the save interop test will be skipped")
endif()

# ---- fuzz: the reader under libFuzzer, ASan and UBSan, built with clang beside the gcc build.
# The target carries its own sanitizers whatever the preset, so it is built and run
# in the optimised preset only: the sanitizer preset would build and run the same again.
find_program(BARNLOOP_CLANGXX NAMES clang++ clang++-14)
if(BARNLOOP_CLANGXX AND NOT BARNLOOP_SANITIZE)
  set(fuzz_sources
    ${CMAKE_SOURCE_DIR}/fuzz/save_reader.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/persistence/NrbfReader.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/persistence/NrbfWriter.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/persistence/DateTime.cpp
    ${CMAKE_SOURCE_DIR}/src/frame/save/RecordCodec.cpp)
  file(GLOB fuzz_headers CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/platform/persistence/*.h ${CMAKE_SOURCE_DIR}/src/frame/save/*.h)
  set(fuzz_exe ${CMAKE_BINARY_DIR}/fuzz/save_reader_fuzz)
  add_custom_command(OUTPUT ${fuzz_exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz/corpus
    COMMAND ${BARNLOOP_CLANGXX} -std=c++20 -O1 -g -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -Wall -Wextra -Werror -I${CMAKE_SOURCE_DIR}/src ${fuzz_sources} -o ${fuzz_exe}
    DEPENDS ${fuzz_sources} ${fuzz_headers}
    COMMENT "Building the save reader fuzz target with clang")
  add_custom_target(saves_fuzz ALL DEPENDS ${fuzz_exe})
  # Bounded: a fixed number of runs, a per-input time limit (a hang is a failure),
  # and a malloc limit that catches any allocation sized from an unchecked length.
  add_test(NAME saves_fuzz_reader
    COMMAND ${fuzz_exe} -runs=300000 -max_total_time=20 -max_len=2048 -timeout=5 -malloc_limit_mb=32
            -rss_limit_mb=1024 -seed=1 -print_final_stats=1
            ${CMAKE_BINARY_DIR}/fuzz/corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/save_reader)
  set_tests_properties(saves_fuzz_reader PROPERTIES TIMEOUT 90
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
elseif(NOT BARNLOOP_CLANGXX)
  message(STATUS "clang++ not found: the save reader fuzz test is not built")
endif()
