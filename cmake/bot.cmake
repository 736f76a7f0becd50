# The bot: its library (policies, one game, the report and chart) and isles-bot.
pkg_check_modules(ISLES_BOT_CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
file(GLOB ISLES_BOT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bot/*.cpp)
add_library(isles_bot STATIC ${ISLES_BOT_SOURCES})
target_include_directories(isles_bot PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(isles_bot PUBLIC isles_sim isles_game isles_platform PkgConfig::ISLES_BOT_CAIRO)
add_executable(isles-bot ${PROJECT_SOURCE_DIR}/apps/isles-bot/main.cpp)
target_link_libraries(isles-bot PRIVATE isles_bot)
add_dependencies(isles-bot isles_assets)
# Plays games through the game and on the level model and says where they part.
add_executable(isles-compare ${PROJECT_SOURCE_DIR}/apps/isles-compare/main.cpp)
target_link_libraries(isles-compare PRIVATE isles_bot)
add_dependencies(isles-compare isles_assets)
