# Reliability: the program the kill test cuts off, the replay of fuzz inputs as tests, and
# (with SKYHOP_FUZZ, clang only: the "asan" preset) the libFuzzer targets.
option(SKYHOP_FUZZ "Build the libFuzzer targets (clang)" OFF)

set(SKYHOP_FUZZ_HARNESS
  tests/fuzz/scratch_root.cpp
  tests/fuzz/store_file_harness.cpp
  tests/fuzz/store_blob_harness.cpp
  tests/fuzz/content_file_harness.cpp
  tests/fuzz/scenario_script_harness.cpp
  tests/fuzz/decoder_harness.cpp
  tests/fuzz/run_code_harness.cpp)

if(TARGET skyhop_tests)
  add_executable(store-writer tests/tools/store_writer_main.cpp)
  target_include_directories(store-writer PRIVATE tests)
  target_link_libraries(store-writer PRIVATE skyhop_platform)
  target_compile_options(store-writer PRIVATE ${SKYHOP_WARNINGS})
  add_dependencies(skyhop_tests store-writer)

  target_sources(skyhop_tests PRIVATE ${SKYHOP_FUZZ_HARNESS})
  target_compile_definitions(skyhop_tests PRIVATE SKYHOP_FUZZ_DIR="${CMAKE_SOURCE_DIR}/tests/fuzz")
endif()

if(SKYHOP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SKYHOP_FUZZ needs clang (libFuzzer); use the asan preset")
  endif()
  # The scripts run over test content only, so the fuzz targets take the simulator's process
  # and script reader without the game's components (half the sources to build).
  add_library(skyhop_fuzz_harness OBJECT ${SKYHOP_FUZZ_HARNESS} tests/platform/core/probe_components.cpp
    src/sim/scenario_runner.cpp src/sim/sim_process.cpp src/run/run_code.cpp)
  target_include_directories(skyhop_fuzz_harness PUBLIC tests)
  target_link_libraries(skyhop_fuzz_harness PUBLIC skyhop_headless skyhop_platform)
  target_compile_definitions(skyhop_fuzz_harness PRIVATE SKYHOP_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  target_compile_options(skyhop_fuzz_harness PRIVATE ${SKYHOP_WARNINGS})
  skyhop_pch(skyhop_fuzz_harness)
  # Every tests/fuzz/<name>_fuzz.cpp is a target; scripts/fuzz lists them the same way.
  file(GLOB SKYHOP_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(source ${SKYHOP_FUZZ_SOURCES})
    get_filename_component(target ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" target ${target})
    add_executable(fuzz_${target} tests/fuzz/${target}_fuzz.cpp)
    target_link_libraries(fuzz_${target} PRIVATE skyhop_fuzz_harness skyhop_headless skyhop_platform)
    target_compile_options(fuzz_${target} PRIVATE ${SKYHOP_WARNINGS})
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()

# The benchmark report's table maker (scripts/bench-report).
if(TARGET skyhop_bench)
  add_executable(skyhop-bench-table bench/report/bench_table_main.cpp)
  target_link_libraries(skyhop-bench-table PRIVATE nlohmann_json::nlohmann_json)
  target_compile_options(skyhop-bench-table PRIVATE ${SKYHOP_WARNINGS})
endif()
