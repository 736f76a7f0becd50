# One benchmark executable per bench/*.cpp (Google Benchmark), named bench_<file>.
isles_sources(ISLES_BENCH_SOURCES DIRS bench)
foreach(src ${ISLES_BENCH_SOURCES})
  get_filename_component(stem ${src} NAME_WE)
  add_executable(bench_${stem} ${src})
  target_link_libraries(bench_${stem} PRIVATE isles_sim isles_game isles_platform
    benchmark::benchmark)
  add_dependencies(bench_${stem} isles_assets)
endforeach()
if(TARGET bench_bot)
  target_link_libraries(bench_bot PRIVATE isles_bot)
  target_compile_definitions(bench_bot PRIVATE ISLES_BENCH_ASSETS="${ISLES_ASSET_DIR}")
endif()
