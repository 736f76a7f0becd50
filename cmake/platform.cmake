# The engine layer with its headless backends. Sources are picked up by folder, so a
# new file in one of these folders joins the library without editing this file.
isles_sources(ISLES_PLATFORM_SOURCES DIRS
  platform/base
  platform/engine
  platform/render
  platform/render/headless
  platform/assets
  platform/nodes
  platform/ui
  platform/audio
  platform/audio/headless
  platform/store
  platform/host)
# The desktop backends (SDL2, OpenGL ES 2, SDL2_mixer) live apart in these folders;
# cmake/desktop.cmake builds them and their tests (tests/<folder>) into their own targets.
set(ISLES_DESKTOP_BACKEND_DIRS platform/render/gles2 platform/audio/sdl platform/host/desktop)
add_library(isles_platform STATIC ${ISLES_PLATFORM_SOURCES})
target_include_directories(isles_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(isles_platform PUBLIC ISLES_DEFAULT_ASSET_ROOT="${ISLES_ASSET_DIR}")
target_link_libraries(isles_platform PUBLIC PNG::PNG JPEG::JPEG Freetype::Freetype ZLIB::ZLIB
  PkgConfig::PUGIXML Threads::Threads)
