// The level files read in sequence: each read file laid over the earlier ones, and the
// starting colours of each new board drawn from the shared random source.
#include "game/core/level_file_sequence.h"

#include "platform/assets/file_utils.h"
#include "platform/base/random.h"

#include <algorithm>
#include <vector>

namespace {

// The starting colours come from the shared random source (the runner's and the bot's
// seed decides them).
class SharedRandom : public model::RandomSource {
public:
    int uniform(int lo, int hi) override { return engine::randomInt(lo, hi); }
    void shuffle(std::vector<int>& values) override {
        std::shuffle(values.begin(), values.end(), engine::randomEngine());
    }
};

} // namespace

CellCodeGrid dealStartColours(const CellCodeGrid& codes, bool tutorial,
                              model::RandomSource& random) {
    // Each draw looks only at the cells dealt before it (to its left and below).
    CellCodeGrid colours = codes;
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            if (codes[r][c] != 0 && (!tutorial || r >= isles::kVisibleRows)) {
                colours[r][c] = model::dealStartColour(colours, r, c, random);
            }
        }
    }
    return colours;
}

std::optional<LevelFile> LevelFileSequence::read(const std::string& path, int number) {
    const bool tutorial = number <= model::kLastTutorialLevel;
    std::optional<LevelFile> file = readLevelFile(path, {tutorial, boardToPlay_});
    if (!file) {
        return std::nullopt;
    }
    start_.number = number;
    if (file->targetScore) {
        start_.targetScore = *file->targetScore;
    }
    if (file->moves) {
        start_.moves = *file->moves;
    }
    if (file->cellCodes) {
        SharedRandom random;
        start_.kinds = *file->cellCodes;
        start_.colours = dealStartColours(*file->cellCodes, tutorial, random);
        boardToPlay_ = true;
    }
    std::copy(file->targetCounts.begin(), file->targetCounts.end(), start_.counts.begin());
    for (std::size_t r = 0; r < file->blockerRows.size(); ++r) {
        const std::vector<int>& row = file->blockerRows[r];
        std::copy(row.begin(), row.end(), start_.blockers[r].begin());
    }
    return file;
}

const FirstAppearances& LevelFileSequence::firstAppearances() {
    const std::string& root = engine::FileUtils::getInstance()->getAssetRoot();
    if (!firstAppearances_ || scannedRoot_ != root) {
        firstAppearances_ = FirstAppearances::scan(isles::kLevelCount);
        scannedRoot_ = root;
    }
    return *firstAppearances_;
}

void LevelFileSequence::keepLevelSetOf(const LevelFileSequence& earlier) {
    firstAppearances_ = earlier.firstAppearances_;
    scannedRoot_ = earlier.scannedRoot_;
}
