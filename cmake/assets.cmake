# The asset set: the generator under tools/ draws every asset into the asset root at
# build time; the level files are copied from levels/ into <asset root>/Level.
file(GLOB ISLES_LEVEL_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/levels/*.json)
set(ISLES_LEVEL_STAMP ${CMAKE_BINARY_DIR}/levels.stamp)
add_custom_command(OUTPUT ${ISLES_LEVEL_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ISLES_ASSET_DIR}/Level
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ISLES_LEVEL_FILES} ${ISLES_ASSET_DIR}/Level/
  COMMAND ${CMAKE_COMMAND} -E touch ${ISLES_LEVEL_STAMP}
  DEPENDS ${ISLES_LEVEL_FILES}
  COMMENT "Copying level files")
add_custom_target(isles_assets ALL DEPENDS ${ISLES_LEVEL_STAMP})
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/tools/assetgen/assetgen.cmake)
  message(FATAL_ERROR "${PROJECT_SOURCE_DIR}/tools/assetgen/assetgen.cmake is missing: "
    "nothing would draw the assets")
endif()
include(${PROJECT_SOURCE_DIR}/tools/assetgen/assetgen.cmake)
