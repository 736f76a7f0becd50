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
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 12;
constexpr std::uint32_t kSeed = 77;

// This process's harness folders in the temporary folder, and how many of them hold
// the folder of level copies.
struct Folders {
    int harness = 0;
    int withCopies = 0;
    bool operator==(const Folders&) const = default;
};

Folders harnessFolders() {
    Folders n;
    const std::string prefix = "isles-harness-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            ++n.harness;
            n.withCopies += fs::exists(entry.path() / "levels") ? 1 : 0;
        }
    }
    return n;
}

// How the level plays (the board after the start, then after one swipe settles), and
// the folders its harness made, counted while it plays.
struct Played {
    std::string game;
    Folders folders;
};

Played playedFrom(const std::string& levelFile, bool storeInMemory) {
    const Folders before = harnessFolders();
    sim::HarnessOptions options;
    options.seed = kSeed;
    options.draw = false;
    options.storeInMemory = storeInMemory;
    sim::GameHarness harness(options);
    const bool started =
        levelFile.empty() ? harness.startLevel(kLevel) : harness.startLevelFile(levelFile, kLevel);
    const Folders during = harnessFolders();
    Played played{"", {during.harness - before.harness, during.withCopies - before.withCopies}};
    if (!started) {
        played.game = "not started";
        return played;
    }
    played.game = harness.dumpJson();
    harness.settle();
    const auto swaps = model::legalSwaps(model::liveBoard());
    if (swaps.empty()) {
        played.game = "no move";
        return played;
    }
    const auto [a, b] = swaps.front();
    harness.swipe(a.row, a.column, b.row > a.row ? sim::Direction::Up : sim::Direction::Right);
    harness.settle();
    played.game += harness.dumpJson();
    return played;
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

    const Folders foldersBefore = harnessFolders();
    const std::string byNumber = playedFrom("", false).game;
    ASSERT_NE(byNumber, "not started");
    ASSERT_NE(byNumber.find("\"moves\":10"), std::string::npos) << "one move was played";
    // The store on disk makes a folder; only a file that is not the game's own is
    // copied into it; progress kept in memory needs a folder only for a copy.
    struct Case {
        std::string file;
        bool storeInMemory;
        Folders folders;
    };
    const std::vector<Case> cases = {
        {own, false, {1, 0}},
        {copy.string(), false, {1, 1}},
        {own, true, {0, 0}},
        {copy.string(), true, {1, 1}},
    };
    for (const Case& c : cases) {
        const Played played = playedFrom(c.file, c.storeInMemory);
        EXPECT_EQ(played.game, byNumber) << c.file << (c.storeInMemory ? " in memory" : "");
        EXPECT_EQ(played.folders, c.folders)
            << c.file << (c.storeInMemory ? " in memory" : "") << ": " << played.folders.harness
            << " folders, " << played.folders.withCopies << " with copies";
    }
    EXPECT_EQ(harnessFolders(), foldersBefore) << "every harness removes its folder";
    fs::remove(copy);
}

} // namespace
