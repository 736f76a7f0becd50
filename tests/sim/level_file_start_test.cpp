// A level file given by path is played as the game plays its own: the game's own file is
// read where it lies, any other from a private copy, and both give the same game.
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "platform/assets/file_utils.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 12;
constexpr std::uint32_t kSeed = 77;

// Count of this process's harness folders in the temporary folder.
int harnessFolders() {
    int n = 0;
    const std::string prefix = "isles-harness-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        n += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
}

// How the level plays: the board after the start, then after one swipe settles.
std::string playedFrom(const std::string& levelFile, bool storeInMemory) {
    sim::HarnessOptions options;
    options.seed = kSeed;
    options.draw = false;
    options.storeInMemory = storeInMemory;
    sim::GameHarness harness(options);
    const bool started =
        levelFile.empty() ? harness.startLevel(kLevel) : harness.startLevelFile(levelFile, kLevel);
    if (!started) {
        return "not started";
    }
    std::string played = harness.dumpJson();
    harness.settle();
    const auto swaps = model::legalSwaps(model::liveBoard());
    if (swaps.empty()) {
        return "no move";
    }
    const auto [a, b] = swaps.front();
    harness.swipe(a.row, a.column, b.row > a.row ? sim::Direction::Up : sim::Direction::Right);
    harness.settle();
    return played + harness.dumpJson();
}

TEST(LevelFileStart, TheGamesOwnFileAndACopyOfItPlayAlike) {
    std::string own;
    {
        sim::GameHarness probe;
        own = engine::FileUtils::getInstance()->fullPathForFilename(
            "Level/" + std::to_string(kLevel) + ".json");
    }
    ASSERT_FALSE(own.empty());
    const fs::path copy =
        fs::temp_directory_path() / ("isles-level-copy-" + std::to_string(::getpid()) + ".json");
    fs::copy_file(own, copy, fs::copy_options::overwrite_existing);

    const int foldersBefore = harnessFolders();
    const std::string byNumber = playedFrom("", false);
    ASSERT_NE(byNumber, "not started");
    ASSERT_NE(byNumber.find("\"moves\":10"), std::string::npos) << "one move was played";
    EXPECT_EQ(playedFrom(own, false), byNumber);
    EXPECT_EQ(playedFrom(copy.string(), false), byNumber);
    // The bot's harness: progress in memory, and a folder only for a copy.
    EXPECT_EQ(playedFrom(own, true), byNumber);
    EXPECT_EQ(playedFrom(copy.string(), true), byNumber);
    EXPECT_EQ(harnessFolders(), foldersBefore) << "every harness removes its folder";
    fs::remove(copy);
}

} // namespace
