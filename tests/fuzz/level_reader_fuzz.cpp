// Fuzzes the level reader: any bytes as a level file, read for a tutorial level and then
// for a level with random boards, in one sequence. A broken file must be refused without
// a crash; an accepted one must have a board to play and start a level within bounds.
#include "fuzz_support.h"

#include "game/core/level_bounds.h"
#include "game/core/level_file_sequence.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bootQuietly();
    const std::string path = fuzz::writeScratch("level.json", data, size);
    LevelFileSequence files;
    bool boardRead = false;
    for (int level : {3, 7}) {
        const std::optional<LevelFile> file = files.read(path, level);
        if (!file) {
            continue;
        }
        if (!file->cellCodes && !boardRead) {
            std::abort(); // an accepted level without a board to play
        }
        boardRead = true;
        const model::LevelStart& start = files.levelStart();
        const bool inBounds =
            within(start.moves, isles::kFewestMoves, isles::kMostMoves) &&
            within(start.targetScore, 0, isles::kHighestTarget) &&
            std::all_of(start.counts.begin(), start.counts.end(),
                        [](int n) { return within(n, 0, isles::kMostPiecesPerTarget); }) &&
            std::all_of(start.blockers.begin(), start.blockers.end(), [](const auto& row) {
                return std::all_of(row.begin(), row.end(), [](int code) {
                    return within(code, 0, isles::kHighestBlockerCode);
                });
            });
        if (!inBounds) {
            std::abort(); // the reader let through what the game cannot play
        }
        model::Level played;
        played.start(start);
    }
    return 0;
}
