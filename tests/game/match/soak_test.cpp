// The soak: random legal swipes over the starter levels and a full hand-made board,
// each followed by the board settling, with the grid invariant checked after every
// settle. ISLES_SOAK_SWIPES raises the number of swipes per seed for a longer run; the
// long soak of every shipped level is isles-soak (docs/soak.md).
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/objectives/special_target_sprite.h"
#include "sim/level_harness.h"
#include "sim/soak_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kSwipesPerSeed = 500;
constexpr int kFullBoardLevel = 150; // the hand-made full board is played as this number

int swipesPerSeed() {
    const char* text = std::getenv("ISLES_SOAK_SWIPES");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : kSwipesPerSeed;
}

using sim::levelWon;
using sim::settleFully;

std::vector<int> starterLevels() {
    std::vector<int> out;
    const std::filesystem::path folder = std::filesystem::path(ISLES_SOURCE_DIR) / "levels";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") {
            const int n = std::atoi(entry.path().stem().c_str());
            if (n >= 1 && n <= 10) {
                out.push_back(n);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool boardHasNoHoles() {
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            if (GameScene::cellAt(r, c)->kind == 0 ||
                (r < isles::kVisibleRows && GameScene::stones[r][c] != 0)) {
                return false;
            }
        }
    }
    return true;
}

// A full board with a full reservoir that is played for long: a score no one reaches
// and many moves, so cascades and specials pile up on a board without holes.
sim::LevelSpec longFullBoard() {
    sim::LevelSpec spec;
    spec.move = 150;
    spec.target = 10000000;
    return spec;
}

class Soak : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Soak, RandomLegalSwipesKeepEveryCellAndSpriteConsistent) {
    const std::uint32_t seed = GetParam();
    sim::HarnessOptions options;
    options.seed = seed;
    sim::LevelHarness harness(options);
    std::mt19937 pick(seed);

    // The starter levels in turn, then the full hand-made board; a level is left when
    // it ends or runs out of legal swipes.
    std::vector<int> levels = starterLevels();
    levels.push_back(kFullBoardLevel);
    std::size_t next = 0;
    bool fullBoard = false;
    auto startNext = [&]() {
        const int n = levels[next++ % levels.size()];
        // A tutorial's arrows bounce (untagged) until the first move, so its board
        // never looks still; one star in the level keeps the tutorial away.
        if (n >= 1 && n <= 4) {
            harness.progress().stars[static_cast<std::size_t>(n - 1)] = 1;
        }
        const bool ok = n == kFullBoardLevel ? harness.startLevelSpec(longFullBoard(), n)
                                             : harness.startLevel(n);
        if (!ok || !settleFully(harness, 20)) {
            return false;
        }
        fullBoard = boardHasNoHoles();
        return true;
    };
    ASSERT_TRUE(startNext());

    const int swipes = swipesPerSeed();
    int done = 0, restarts = 0, checked = 0, fullChecked = 0, wins = 0;
    while (done < swipes) {
        std::vector<sim::SoakSwipe> choices = sim::legalSwipes();
        GameScene* game = harness.game();
        if (choices.empty() || game == nullptr || !game->isLevelActive ||
            GameScene::movesLeft() <= 0) {
            ASSERT_LT(++restarts, swipes) << "no level offers a legal swipe";
            ASSERT_TRUE(startNext()) << "level " << levels[(next - 1) % levels.size()];
            continue;
        }
        const sim::SoakSwipe s =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(pick)];
        harness.swipe(s.row, s.column, s.direction);
        ++done;
        const bool settled = settleFully(harness, 15);
        if (!harness.game() || !harness.game()->isLevelActive || GameScene::movesLeft() <= 0) {
            continue; // the level ended; the next round starts another
        }
        ASSERT_TRUE(settled) << "board never settled after swipe " << done << " (seed " << seed
                             << ", level " << levels[(next - 1) % levels.size()] << ")";
        const std::string broken = sim::gridInvariantBreak(fullBoard);
        ASSERT_EQ(broken, "") << "after swipe " << done << " (seed " << seed << ", level "
                              << levels[(next - 1) % levels.size()] << ")";
        ++checked;
        fullChecked += fullBoard ? 1 : 0;
        if (levelWon()) {
            ++wins;
            ASSERT_TRUE(startNext()) << "level " << levels[(next - 1) % levels.size()];
        }
    }
    RecordProperty("swipes", done);
    RecordProperty("settlesChecked", checked);
    RecordProperty("fullBoardSettlesChecked", fullChecked);
    RecordProperty("levelsWon", wins);
    RecordProperty("levelStarts", static_cast<int>(next));
    // Most swipes are checked on a settled board; a run where levels end on nearly
    // every swipe would prove little.
    EXPECT_GT(checked, swipes / 2);
    EXPECT_GT(fullChecked, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(11u, 23u, 37u, 53u));

} // namespace
