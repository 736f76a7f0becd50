# The web build (emscripten, the `web` preset): the same engine, game, menus and runner
# libraries as the desktop, from the same source lists (platform.cmake, game.cmake,
# sim.cmake), linked with the web host into build-web/: the page, sweet-isles.js/.wasm,
# the packed assets (sweet-isles.data), icons, manifest and service worker.
# The third-party libraries come from scripts/web-deps.sh (ISLES_WEB_DEPS, its prefix);
# the assets and icons come from a native tree's asset generator (ISLES_WEB_NATIVE),
# since the generator is a build tool that runs on the build machine.
set(ISLES_WEB_DEPS "" CACHE PATH "Prefix of the wasm libraries built by scripts/web-deps.sh")
set(ISLES_WEB_NATIVE "${PROJECT_SOURCE_DIR}/build" CACHE PATH
  "A native tree with the generated assets (cmake --build build --target isles_assets)")
set(ISLES_WEB_ASSETS "${ISLES_WEB_NATIVE}/assets")
if(NOT ISLES_WEB_DEPS OR NOT EXISTS "${ISLES_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "ISLES_WEB_DEPS='${ISLES_WEB_DEPS}' holds no wasm libraries: "
    "run scripts/web-deps.sh and pass the prefix it prints (scripts/web.sh does both)")
endif()
if(NOT EXISTS "${ISLES_WEB_ASSETS}/res/assets/gameplayimages.plist")
  message(FATAL_ERROR "ISLES_WEB_ASSETS='${ISLES_WEB_ASSETS}' holds no generated asset set: "
    "build a native tree's isles_assets target first (scripts/web.sh does)")
endif()

# Another prefix (a new recipe or pin): every library found in the old one is looked up
# again, so no old library is linked beside a new one.
if(DEFINED CACHE{ISLES_WEB_DEPS_SEEN} AND NOT ISLES_WEB_DEPS_SEEN STREQUAL ISLES_WEB_DEPS)
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(var ${cached})
    get_property(value CACHE ${var} PROPERTY VALUE)
    string(FIND "${value}" "${ISLES_WEB_DEPS_SEEN}" at)
    if(at EQUAL 0)
      unset(${var} CACHE)
    endif()
  endforeach()
endif()
set(ISLES_WEB_DEPS_SEEN "${ISLES_WEB_DEPS}" CACHE INTERNAL "the prefix of the last configure")

list(APPEND CMAKE_FIND_ROOT_PATH "${ISLES_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${ISLES_WEB_DEPS}")
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(pugixml CONFIG REQUIRED)
# emscripten's sysroot has an SDL2 config of its own (its port, which this build does
# not use): the one from the prefix is named.
set(SDL2_DIR "${ISLES_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(SDL2_mixer_DIR "${ISLES_WEB_DEPS}/lib/cmake/SDL2_mixer" CACHE PATH "" FORCE)
find_package(SDL2 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_mixer CONFIG REQUIRED)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_library(ISLES_WEB_VORBISFILE vorbisfile REQUIRED)
find_library(ISLES_WEB_VORBIS vorbis REQUIRED)
find_library(ISLES_WEB_OGG ogg REQUIRED)
# The names the shared target files link to. The web build has no threads: the store
# writer and the background decoder run on the main loop's idle time (ISLES_NO_THREADS).
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE pugixml::pugixml)
add_library(Threads::Threads INTERFACE IMPORTED)
target_compile_definitions(Threads::Threads INTERFACE ISLES_NO_THREADS=1)

set(ISLES_ASSET_DIR /assets) # where the packed assets sit in the page's file system
include(cmake/sources.cmake)
include(cmake/platform.cmake)
# game.cmake links one check program with the whole gameplay archive; CMake 3.25 knows
# no whole-archive linking for emscripten, whose wasm-ld takes the GNU flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
include(cmake/game.cmake)
add_custom_target(isles_assets) # the native tree made them
include(cmake/sim.cmake)
# Native tools that came along with the shared files are not part of the page.
set_target_properties(isles_game_links_alone isles-sim isles-soak PROPERTIES
  EXCLUDE_FROM_ALL ON)

# The web host backends, and the one desktop piece it shares: the rewarded-video overlay.
isles_sources(ISLES_WEB_HOST_SOURCES DIRS platform/host/web)
add_library(isles_web STATIC ${ISLES_WEB_HOST_SOURCES}
  ${PROJECT_SOURCE_DIR}/platform/host/desktop/reward_video_overlay.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/desktop/sdl_input.cpp
  ${PROJECT_SOURCE_DIR}/platform/render/gles2/gles2_renderer.cpp
  ${PROJECT_SOURCE_DIR}/platform/render/gles2/window_picture.cpp
  ${PROJECT_SOURCE_DIR}/platform/audio/sdl/sdl_mixer_audio.cpp)
target_link_libraries(isles_web PUBLIC isles_platform SDL2_mixer::SDL2_mixer-static
  SDL2::SDL2-static ${ISLES_WEB_VORBISFILE} ${ISLES_WEB_VORBIS} ${ISLES_WEB_OGG})

set(ISLES_WEB_OUT ${CMAKE_BINARY_DIR})
isles_sources(ISLES_WEB_APP_SOURCES DIRS apps/sweet-isles-web)
add_executable(sweet-isles-web ${ISLES_WEB_APP_SOURCES})
set_target_properties(sweet-isles-web PROPERTIES OUTPUT_NAME sweet-isles SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ISLES_WEB_OUT})
target_link_libraries(sweet-isles-web PRIVATE isles_web isles_sim isles_menus isles_game
  isles_platform)
set(ISLES_WEB_EXPORTS _main,_isles_web_back,_isles_web_dump,_isles_web_run_script,_isles_web_durable_saves,_isles_web_asked_saves,_isles_web_flush,_isles_web_pause,_isles_web_where,_isles_web_save_probe,_free,_malloc)
# SDL's Web Audio code calls these runtime helpers (the emscripten port adds them too);
# a response file keeps their '$' away from make and the shell.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(sweet-isles-web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sTOTAL_STACK=1MB
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=${ISLES_WEB_EXPORTS}
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS,addRunDependency,removeRunDependency"
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  -lidbfs.js "--pre-js=${PROJECT_SOURCE_DIR}/platform/host/web/web_pre.js"
  "--preload-file=${ISLES_WEB_ASSETS}@/assets"
  "--exclude-file=*.stamp")
set_property(TARGET sweet-isles-web APPEND PROPERTY LINK_DEPENDS
  ${ISLES_WEB_ASSETS}/res/assets/gameplayimages.plist
  ${PROJECT_SOURCE_DIR}/platform/host/web/web_pre.js)

# The page and its offline files: copied, with the build's version stamped into the
# service worker (web/stamp.cmake), so a new build replaces the cached one whole.
file(GLOB ISLES_WEB_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
# A changed page file relinks, so the stamp below runs again.
set_property(TARGET sweet-isles-web APPEND PROPERTY LINK_DEPENDS ${ISLES_WEB_PAGE_FILES}
  ${PROJECT_SOURCE_DIR}/web/stamp.cmake)
add_custom_command(TARGET sweet-isles-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/web/page -DOUT=${ISLES_WEB_OUT}
    -DASSETGEN=${ISLES_WEB_NATIVE}/bin/isles-assetgen -P ${PROJECT_SOURCE_DIR}/web/stamp.cmake
  COMMENT "Copying the page, icons, manifest and service worker into ${ISLES_WEB_OUT}")
