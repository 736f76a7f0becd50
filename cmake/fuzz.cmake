# libFuzzer targets (Debian's clang): every tests/fuzz/NAME_fuzz.cpp becomes
# bin/fuzz_NAME. The whole tree is built with coverage hooks and the sanitizers; only
# the `fuzzers` target needs building (scripts/ci-checks/fuzz.sh, docs/fuzzing.md).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ISLES_FUZZ needs clang (cmake -DCMAKE_CXX_COMPILER=clang++ ...)")
endif()
file(GLOB ISLES_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
add_library(isles_fuzz_support STATIC ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_support.cpp)
target_link_libraries(isles_fuzz_support PUBLIC isles_sim isles_game isles_platform)
add_custom_target(fuzzers)
foreach(src ${ISLES_FUZZ_SOURCES})
  get_filename_component(stem ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${stem})
  add_executable(fuzz_${name} ${src})
  target_link_libraries(fuzz_${name} PRIVATE isles_fuzz_support isles_sim isles_game isles_platform)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers fuzz_${name})
endforeach()
