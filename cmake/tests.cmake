# Test executables, one per source area; every *.cpp under the area's test folder
# joins it. Each test is registered with CTest on its own.
function(isles_test_area name)
  cmake_parse_arguments(T "" "" "DIRS;LIBS" ${ARGN})
  set(srcs)
  foreach(d ${T_DIRS})
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${d}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  if(srcs)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE ISLES_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      ISLES_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    add_dependencies(${name} isles_assets)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ENVIRONMENT "ISLES_ASSETS=${ISLES_ASSET_DIR}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

isles_test_area(isles_platform_tests DIRS platform LIBS isles_platform)
isles_test_area(isles_game_tests DIRS game menus LIBS isles_sim isles_game isles_platform)
isles_test_area(isles_sim_tests DIRS apps LIBS isles_sim isles_game isles_platform)
isles_test_area(isles_asset_tests DIRS tools LIBS isles_platform)
isles_test_area(isles_levelcheck_tests DIRS levelcheck LIBS isles_levelcheck)
if(TARGET isles_levelcheck_tests)
  target_compile_definitions(isles_levelcheck_tests PRIVATE
    ISLES_LEVELCHECK_BIN="$<TARGET_FILE:isles-levelcheck>")
  add_dependencies(isles_levelcheck_tests isles-levelcheck)
endif()
