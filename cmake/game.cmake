# The game: gameplay (game/...) talks to platform/ only; the menus (menus/...) sit on
# top of gameplay and hand it their scenes through game/core/navigation.h, so gameplay
# links without them.
# The level model (game/level/...) is plain C++ on plain values: it links nothing of the
# engine, so the rules can be played, tested and searched without a scene.
isles_sources(ISLES_LEVEL_SOURCES DIRS game/level)
add_library(isles_level STATIC ${ISLES_LEVEL_SOURCES})
target_include_directories(isles_level PUBLIC ${PROJECT_SOURCE_DIR})

isles_sources(ISLES_GAME_SOURCES RECURSE DIRS game)
list(FILTER ISLES_GAME_SOURCES EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/game/level/")
add_library(isles_game STATIC ${ISLES_GAME_SOURCES})
target_include_directories(isles_game PUBLIC ${PROJECT_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(isles_game PUBLIC isles_level isles_platform)

isles_sources(ISLES_MENUS_SOURCES RECURSE DIRS menus)
add_library(isles_menus STATIC ${ISLES_MENUS_SOURCES})
target_link_libraries(isles_menus PUBLIC isles_game isles_platform)

# Gameplay links without the menus: this empty program takes in every gameplay object,
# so a call from gameplay into a menu screen fails the build with an undefined reference.
file(WRITE ${CMAKE_BINARY_DIR}/game_links_alone.cpp "int main() { return 0; }\n")
add_executable(isles_game_links_alone ${CMAKE_BINARY_DIR}/game_links_alone.cpp)
target_link_libraries(isles_game_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,isles_game>"
  isles_level isles_platform)
set_target_properties(isles_game_links_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY
  ${CMAKE_BINARY_DIR}/checks)
