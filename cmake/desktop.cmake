# Desktop backends (SDL2 window and input, OpenGL ES 2 renderer, SDL2_mixer audio,
# stand-in host) and the desktop game executable.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
file(GLOB ISLES_DESKTOP_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/render/gles2/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/audio/sdl/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/desktop/*.cpp)
if(ISLES_DESKTOP_SOURCES)
  add_library(isles_desktop STATIC ${ISLES_DESKTOP_SOURCES})
  target_link_libraries(isles_desktop PUBLIC isles_platform PkgConfig::SDL2 PkgConfig::SDL2_MIXER
    PkgConfig::GLESV2)
endif()
file(GLOB ISLES_DESKTOP_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/apps/sweet-isles/*.cpp)
if(ISLES_DESKTOP_APP_SOURCES AND ISLES_DESKTOP_SOURCES)
  add_executable(sweet-isles ${ISLES_DESKTOP_APP_SOURCES})
  target_link_libraries(sweet-isles PRIVATE isles_desktop isles_game isles_platform)
  add_dependencies(sweet-isles isles_assets)
endif()
