# The game: gameplay (game/...) talks to platform/ only; the menus (menus/...) sit on
# top of gameplay and hand it their scenes through game/core/navigation.h, so gameplay
# links without them.
file(GLOB_RECURSE ISLES_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*.cpp)
add_library(isles_game STATIC ${ISLES_GAME_SOURCES})
target_include_directories(isles_game PUBLIC ${PROJECT_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(isles_game PUBLIC isles_platform)

file(GLOB_RECURSE ISLES_MENUS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/menus/*.cpp)
add_library(isles_menus STATIC ${ISLES_MENUS_SOURCES})
target_link_libraries(isles_menus PUBLIC isles_game isles_platform)
