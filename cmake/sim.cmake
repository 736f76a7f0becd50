# The level harness, which plays levels without the menus (the gameplay tests link it
# alone): boot, levels, input, the dump, the soak's board checks and the play recorder.
set(ISLES_HARNESS_SOURCES)
foreach(f level_harness.cpp dump_fields.cpp soak_checks.cpp play_recorder.cpp)
  list(APPEND ISLES_HARNESS_SOURCES ${PROJECT_SOURCE_DIR}/sim/${f})
endforeach()
add_library(isles_harness STATIC ${ISLES_HARNESS_SOURCES})
target_include_directories(isles_harness INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(isles_harness PUBLIC isles_game isles_platform)

# The rest of sim/ on top of it and the menus: the harness with the real menus
# (GameHarness), the scenario runner, its press targets and the soak.
isles_sources(ISLES_SIM_SOURCES DIRS sim)
list(REMOVE_ITEM ISLES_SIM_SOURCES ${ISLES_HARNESS_SOURCES})
add_library(isles_sim STATIC ${ISLES_SIM_SOURCES})
target_include_directories(isles_sim INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(isles_sim PUBLIC isles_harness isles_menus isles_game isles_platform)

isles_sources(ISLES_SIM_APP_SOURCES DIRS apps/isles-sim)
add_executable(isles-sim ${ISLES_SIM_APP_SOURCES})
target_link_libraries(isles-sim PRIVATE isles_sim isles_menus isles_game isles_platform)
add_dependencies(isles-sim isles_assets)

# The long soak (docs/soak.md).
isles_sources(ISLES_SOAK_APP_SOURCES DIRS apps/isles-soak)
add_executable(isles-soak ${ISLES_SOAK_APP_SOURCES})
target_link_libraries(isles-soak PRIVATE isles_sim isles_menus isles_game isles_platform)
add_dependencies(isles-soak isles_assets)
