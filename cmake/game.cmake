# The game: gameplay (game/...) and menus (menus/...). It talks to platform/ only.
file(GLOB_RECURSE ISLES_GAME_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/game/*.cpp
  ${PROJECT_SOURCE_DIR}/menus/*.cpp)
add_library(isles_game STATIC ${ISLES_GAME_SOURCES})
target_include_directories(isles_game PUBLIC ${PROJECT_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(isles_game PUBLIC isles_platform)
