# Desktop backends (SDL2 window and input, OpenGL ES 2 renderer, SDL2_mixer audio,
# stand-in host) and the desktop game executable.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11) # the lost-display handler
isles_sources(ISLES_DESKTOP_SOURCES DIRS ${ISLES_DESKTOP_BACKEND_DIRS})
add_library(isles_desktop STATIC ${ISLES_DESKTOP_SOURCES})
target_link_libraries(isles_desktop PUBLIC isles_platform PkgConfig::SDL2 PkgConfig::SDL2_MIXER
  PkgConfig::GLESV2 PkgConfig::X11 ${CMAKE_DL_LIBS})

isles_sources(ISLES_DESKTOP_APP_SOURCES DIRS apps/sweet-isles)
add_executable(sweet-isles ${ISLES_DESKTOP_APP_SOURCES})
target_link_libraries(sweet-isles PRIVATE isles_desktop isles_sim isles_menus isles_game
  isles_platform)
add_dependencies(sweet-isles isles_assets)

# Compares a screenshot with the pictures it should show (used by the Xvfb CI check).
isles_sources(ISLES_IMGCHECK_SOURCES DIRS apps/isles-imgcheck)
add_executable(isles-imgcheck ${ISLES_IMGCHECK_SOURCES})
target_link_libraries(isles-imgcheck PRIVATE isles_platform)

# The desktop backends' display-free tests (mapping rules, command line, key codes),
# in the test folders of the backend folders.
set(ISLES_DESKTOP_TEST_SOURCES)
foreach(dir ${ISLES_DESKTOP_BACKEND_DIRS})
  file(GLOB_RECURSE more CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  list(APPEND ISLES_DESKTOP_TEST_SOURCES ${more})
endforeach()
if(NOT ISLES_DESKTOP_TEST_SOURCES)
  message(FATAL_ERROR "No desktop backend tests under tests/ for: ${ISLES_DESKTOP_BACKEND_DIRS}")
endif()
add_executable(isles_desktop_tests ${ISLES_DESKTOP_TEST_SOURCES})
target_link_libraries(isles_desktop_tests PRIVATE isles_desktop isles_platform GTest::gtest
  GTest::gtest_main)
target_include_directories(isles_desktop_tests PRIVATE ${PROJECT_SOURCE_DIR})
add_dependencies(isles_desktop_tests isles_assets)
gtest_discover_tests(isles_desktop_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  PROPERTIES ENVIRONMENT "ISLES_ASSETS=${ISLES_ASSET_DIR}" DISCOVERY_TIMEOUT 60)

# The render benchmark also times the OpenGL ES 2 renderer when a display is there;
# the benchmarks are defined after this file, so the link is added at the end.
function(isles_render_bench_gles2)
  if(TARGET bench_render_frame AND TARGET isles_desktop)
    target_link_libraries(bench_render_frame PRIVATE isles_desktop)
    target_compile_definitions(bench_render_frame PRIVATE ISLES_BENCH_GLES2=1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL isles_render_bench_gles2)
