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

# Gameplay links without the menus: this empty program takes in every gameplay object,
# so a call from gameplay into a menu screen fails the build with an undefined reference.
file(WRITE ${CMAKE_BINARY_DIR}/game_links_alone.cpp "int main() { return 0; }\n")
add_executable(isles_game_links_alone ${CMAKE_BINARY_DIR}/game_links_alone.cpp)
target_link_libraries(isles_game_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,isles_game>"
  isles_platform)
set_target_properties(isles_game_links_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY
  ${CMAKE_BINARY_DIR}/checks)
