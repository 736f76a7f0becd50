# The level checker: its rules as a plain library (tested on inline levels) and the
# isles-levelcheck command that CI runs on every level file.
add_library(isles_levelcheck STATIC ${PROJECT_SOURCE_DIR}/tools/levelcheck/level_rules.cpp)
target_include_directories(isles_levelcheck PUBLIC ${PROJECT_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIR})
target_link_libraries(isles_levelcheck PUBLIC isles_level)
add_executable(isles-levelcheck ${PROJECT_SOURCE_DIR}/apps/isles-levelcheck/main.cpp)
target_link_libraries(isles-levelcheck PRIVATE isles_levelcheck isles_platform)
