# Fuzz targets for the readers of outside files other than the save reader's (see
# saves.cmake): each is built with clang under libFuzzer, ASan and UBSan from the few
# sources it needs, beside the gcc build, and run briefly by the suite. Like the save
# reader's, they are built and run in the optimised preset only.
#
# barnloop_fuzz(<name> SOURCES <files> HEADERS <globs> CORPUS <seed dirs>)
#   builds ${CMAKE_BINARY_DIR}/fuzz/<name>_fuzz and the test fuzz_<name>.
find_program(BARNLOOP_CLANGXX NAMES clang++ clang++-14)
function(barnloop_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;HEADERS;CORPUS" ${ARGN})
  if(NOT BARNLOOP_CLANGXX OR BARNLOOP_SANITIZE)
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${F_HEADERS})
  set(exe ${CMAKE_BINARY_DIR}/fuzz/${name}_fuzz)
  set(work ${CMAKE_BINARY_DIR}/fuzz/corpus-${name})
  add_custom_command(OUTPUT ${exe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    COMMAND ${BARNLOOP_CLANGXX} -std=c++20 -O1 -g -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all
            -Wall -Wextra -Werror -I${CMAKE_SOURCE_DIR}/src ${F_SOURCES} -o ${exe}
    DEPENDS ${F_SOURCES} ${headers}
    COMMENT "Building the ${name} fuzz target with clang")
  add_custom_target(fuzz_${name} ALL DEPENDS ${exe})
  # Bounded as the save reader's run is: a fixed number of runs, a per-input time
  # limit (a hang is a failure) and a malloc limit.
  add_test(NAME fuzz_${name}
    COMMAND ${exe} -runs=200000 -max_total_time=20 -max_len=4096 -timeout=5 -malloc_limit_mb=64
            -rss_limit_mb=1024 -seed=1 -print_final_stats=1 ${work} ${F_CORPUS})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 90
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

barnloop_fuzz(input_script
  SOURCES ${CMAKE_SOURCE_DIR}/fuzz/input_script.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/input/InputScriptReader.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/scene/JsonText.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/persistence/AtomicFile.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/persistence/PersistenceLog.cpp
  HEADERS ${CMAKE_SOURCE_DIR}/src/platform/input/*.h ${CMAKE_SOURCE_DIR}/src/platform/scene/JsonText.h
          ${CMAKE_SOURCE_DIR}/src/platform/persistence/*.h ${CMAKE_SOURCE_DIR}/src/platform/math/*.h
          ${CMAKE_SOURCE_DIR}/src/platform/audio/SoundSettings.h
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/input_script)
