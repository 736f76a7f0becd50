// A win's save, as the game makes it: all 192 stars and best scores and the unlocked
// level into the key-value store, then a flush. Measured twice: what the frame pays
// (the text made and handed to the writer thread), and the whole save to the disk
// (the temporary file, forced to disk, renamed), which the frame no longer waits for.
#include "game/levelend/progress_store.h"
#include "platform/store/key_value_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A store file of its own in the temporary folder, removed at the end.
struct ScratchStore {
    ScratchStore() {
        dir = fs::temp_directory_path() / ("isles-bench-save-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine::KeyValueStore::getInstance()->open((dir / "store.xml").string());
    }
    ~ScratchStore() {
        engine::KeyValueStore::getInstance()->open("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

void save(benchmark::State& state, bool waitForTheDisk) {
    ScratchStore scratch;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    isles::PlayerProgress progress;
    int level = 1;
    for (auto _ : state) {
        isles::recordWin(progress, level, 1000 + level);
        level = level % 191 + 1;
        if (waitForTheDisk) {
            store->finishWrites();
        }
    }
    store->finishWrites();
}

void BM_WinSaveOnTheFrame(benchmark::State& state) {
    save(state, false);
}
void BM_WinSaveToTheDisk(benchmark::State& state) {
    save(state, true);
}

BENCHMARK(BM_WinSaveOnTheFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WinSaveToTheDisk)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
