# The engine layer with its headless backends. Sources are picked up by folder, so a
# new file in one of these folders joins the library without editing this file.
file(GLOB ISLES_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/base/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/engine/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/render/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/render/headless/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/assets/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/nodes/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/ui/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/audio/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/audio/headless/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/store/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/*.cpp)
add_library(isles_platform STATIC ${ISLES_PLATFORM_SOURCES})
target_include_directories(isles_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(isles_platform PUBLIC ISLES_DEFAULT_ASSET_ROOT="${ISLES_ASSET_DIR}")
target_link_libraries(isles_platform PUBLIC PNG::PNG JPEG::JPEG Freetype::Freetype ZLIB::ZLIB
  PkgConfig::PUGIXML Threads::Threads)
