# The game: gameplay (game/...) talks to platform/ only; the menus (menus/...) sit on
# top of gameplay and hand it their scenes through game/core/navigation.h, so gameplay
# links without them.
isles_sources(ISLES_GAME_SOURCES RECURSE DIRS game)
add_library(isles_game STATIC ${ISLES_GAME_SOURCES})
target_include_directories(isles_game PUBLIC ${PROJECT_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(isles_game PUBLIC isles_platform)

isles_sources(ISLES_MENUS_SOURCES RECURSE DIRS menus)
add_library(isles_menus STATIC ${ISLES_MENUS_SOURCES})
target_link_libraries(isles_menus PUBLIC isles_game isles_platform)
