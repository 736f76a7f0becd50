# Test executables, one per source area; every *.cpp under the area's test folder
# joins it. Each test is registered with CTest on its own.
# Folders whose tests build with their own libraries are left out of the areas around
# them: the desktop backends, the JNI backend (a real JVM) and the level checker.
set(ISLES_TEST_FOLDERS_OF_THEIR_OWN ${ISLES_DESKTOP_BACKEND_DIRS} platform/host/jni
  tools/levelcheck game/level)
function(isles_test_area name)
  cmake_parse_arguments(T "" "" "DIRS;LIBS" ${ARGN})
  set(dirs)
  foreach(d ${T_DIRS})
    list(APPEND dirs tests/${d})
  endforeach()
  isles_sources(srcs RECURSE DIRS ${dirs})
  foreach(dir ${ISLES_TEST_FOLDERS_OF_THEIR_OWN})
    if(NOT dir IN_LIST T_DIRS)
      list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${dir}/")
    endif()
  endforeach()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ISLES_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The test files only drive the game's code, which keeps the build type's flags;
  # unoptimised they compile in two thirds of the time and the suite runs as fast.
  # GoogleTest's headers, read once per test executable, save a fifth more.
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  add_dependencies(${name} isles_assets)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ISLES_ASSETS=${ISLES_ASSET_DIR}" DISCOVERY_TIMEOUT 60)
endfunction()

isles_test_area(isles_platform_tests DIRS platform LIBS isles_platform)
# The level model's tests link the model alone: no engine, no scene, no assets.
isles_test_area(isles_level_tests DIRS game/level LIBS isles_level)
# The gameplay tests play levels on the harness alone: no menus in their link.
isles_test_area(isles_game_tests DIRS game LIBS isles_harness isles_game isles_platform)
isles_test_area(isles_menus_tests DIRS menus LIBS isles_sim isles_menus isles_game isles_platform)
isles_test_area(isles_sim_tests DIRS sim LIBS isles_sim isles_game isles_platform)
isles_test_area(isles_asset_tests DIRS tools LIBS isles_platform)
isles_test_area(isles_bot_tests DIRS bot LIBS isles_bot isles_sim isles_game isles_platform)
isles_test_area(isles_levelcheck_tests DIRS tools/levelcheck LIBS isles_levelcheck)
if(TARGET isles_levelcheck_tests)
  target_compile_definitions(isles_levelcheck_tests PRIVATE
    ISLES_LEVELCHECK_BIN="$<TARGET_FILE:isles-levelcheck>")
  add_dependencies(isles_levelcheck_tests isles-levelcheck)
endif()

# Every library a target links, directly or through others (generator expressions are
# looked into as text), so that a check can say which one brings an unwanted library in.
function(isles_linked_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(direct ${t} LINK_LIBRARIES)
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS direct interface)
      if(lib MATCHES "NOTFOUND$" OR lib STREQUAL "")
        continue()
      endif()
      # "$<LINK_LIBRARY:WHOLE_ARCHIVE,isles_game>" and the like: the names inside count.
      if(lib MATCHES "^\\$<")
        string(REGEX MATCHALL "isles_[a-z_]+" named "${lib}")
        list(APPEND queue ${named})
      else()
        list(APPEND queue ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The gameplay tests build and run without the menus: gameplay reaches them only through
# the navigation seam, and a test that needs the real screens belongs with the menu tests.
# Linking the menus again, directly or through a library such as isles_sim, stops the
# configuration here.
isles_linked_closure(isles_game_tests ISLES_GAME_TESTS_LINKS)
foreach(forbidden isles_menus isles_sim)
  if(forbidden IN_LIST ISLES_GAME_TESTS_LINKS)
    message(FATAL_ERROR "isles_game_tests links ${forbidden}: the gameplay tests build without "
      "the menus; link isles_harness, or move a test that needs the menus to tests/menus")
  endif()
endforeach()
