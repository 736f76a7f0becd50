# The asset generator: draws every picture, atlas, animation, font, particle file, sound
# and music track the game names into the asset root at build time, and the contact
# sheet command that shows them all on one page.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)  # tests decode what we encode
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)

set(ISLES_ASSETGEN_DIR ${PROJECT_SOURCE_DIR}/tools/assetgen)
file(GLOB ISLES_ASSETGEN_SOURCES CONFIGURE_DEPENDS ${ISLES_ASSETGEN_DIR}/*.cpp)
list(REMOVE_ITEM ISLES_ASSETGEN_SOURCES ${ISLES_ASSETGEN_DIR}/main.cpp)
add_library(isles_assetgen_core STATIC ${ISLES_ASSETGEN_SOURCES})
target_include_directories(isles_assetgen_core PUBLIC ${PROJECT_SOURCE_DIR} ${MP3LAME_INCLUDE_DIR})
target_link_libraries(isles_assetgen_core PUBLIC PkgConfig::CAIRO PkgConfig::VORBISENC
  ${MP3LAME_LIBRARY} Freetype::Freetype JPEG::JPEG Threads::Threads)

add_executable(isles-assetgen ${ISLES_ASSETGEN_DIR}/main.cpp)
target_link_libraries(isles-assetgen PRIVATE isles_assetgen_core)

# The contact sheet: every frame and picture of the set, labelled, on one page.
add_executable(isles-contact-sheet ${PROJECT_SOURCE_DIR}/tools/contact_sheet/contact_sheet.cpp)
target_link_libraries(isles-contact-sheet PRIVATE isles_assetgen_core)
add_custom_target(contact-sheet
  COMMAND $<TARGET_FILE:isles-contact-sheet> ${CMAKE_BINARY_DIR}/contact-sheet.png
  DEPENDS isles-contact-sheet
  COMMENT "Drawing ${CMAKE_BINARY_DIR}/contact-sheet.png")

# Generation runs again whenever the generator or a font it reads changes. The fonts
# are the Debian DejaVu files the generator renders text with.
set(ISLES_ASSETGEN_STAMP ${CMAKE_BINARY_DIR}/assetgen.stamp)
set(ISLES_ASSETGEN_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
  /usr/share/doc/fonts-dejavu-core/copyright)
# One real output besides the stamp, so a deleted asset root is generated again.
add_custom_command(OUTPUT ${ISLES_ASSETGEN_STAMP} ${ISLES_ASSET_DIR}/res/assets/gameplayimages.plist
  COMMAND $<TARGET_FILE:isles-assetgen> --threads 2 --prune ${ISLES_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ISLES_ASSETGEN_STAMP}
  DEPENDS isles-assetgen ${ISLES_ASSETGEN_FONTS}
  COMMENT "Generating the asset set into ${ISLES_ASSET_DIR}")
add_custom_target(isles_generated_assets DEPENDS ${ISLES_ASSETGEN_STAMP})
add_dependencies(isles_assets isles_generated_assets)

# The asset tests also check the generator's own building blocks (packer, loops, frame
# pieces); the test target is defined later, so it is linked once everything is read.
function(isles_link_assetgen_tests)
  if(TARGET isles_asset_tests)
    target_link_libraries(isles_asset_tests PRIVATE isles_assetgen_core PkgConfig::PUGIXML
      PkgConfig::VORBISFILE)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL isles_link_assetgen_tests)
