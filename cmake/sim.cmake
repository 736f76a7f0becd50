# The level harness shared by the scenario runner and the tests, and the runner itself.
isles_sources(ISLES_SIM_SOURCES DIRS sim)
add_library(isles_sim STATIC ${ISLES_SIM_SOURCES})
target_include_directories(isles_sim INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(isles_sim PUBLIC isles_menus isles_game isles_platform)

isles_sources(ISLES_SIM_APP_SOURCES DIRS apps/isles-sim)
add_executable(isles-sim ${ISLES_SIM_APP_SOURCES})
target_link_libraries(isles-sim PRIVATE isles_sim isles_menus isles_game isles_platform)
add_dependencies(isles-sim isles_assets)

# The long soak (docs/soak.md).
isles_sources(ISLES_SOAK_APP_SOURCES DIRS apps/isles-soak)
add_executable(isles-soak ${ISLES_SOAK_APP_SOURCES})
target_link_libraries(isles-soak PRIVATE isles_sim isles_menus isles_game isles_platform)
add_dependencies(isles-soak isles_assets)
