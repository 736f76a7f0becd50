// The soak: random legal swipes over the starter levels and a full hand-made board,
// each followed by the board settling, with the grid invariant checked after every
// settle. ISLES_SOAK_SWIPES raises the number of swipes per seed for a longer run.
#include "game/core/game_scene.h"
#include "game/core/level_read_from_json.h"
#include "game/core/my_sprite.h"
#include "game/core/rirev_izova.h"
#include "game/core/utility.h"
#include "game/objectives/special_target_sprite.h"
#include "sim/level_harness.h"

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

struct Swipe {
    int row, column;
    sim::Direction direction;
};

bool swappable(int r, int c) {
    const Candy* piece = GameScene::candy_List[r][c];
    return piece->sprite && piece->color >= 1 && piece->color <= 5 &&
           GameScene::tile_Array[r][c]->kind >= 1 && GameScene::stones[r][c] == 0;
}

// Every exchange of two plain neighbours that makes a run.
std::vector<Swipe> legalSwipes() {
    std::vector<Swipe> out;
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            for (const auto& [dr, dc, dir] :
                 {std::tuple{0, 1, sim::Direction::Right}, std::tuple{1, 0, sim::Direction::Up}}) {
                const int r2 = r + dr, c2 = c + dc;
                if (r2 >= isles::kVisibleRows || c2 >= isles::kColumns || !swappable(r, c) ||
                    !swappable(r2, c2)) {
                    continue;
                }
                Candy* a = GameScene::candy_List[r][c];
                Candy* b = GameScene::candy_List[r2][c2];
                if (a->color == b->color) {
                    continue;
                }
                std::swap(a->color, b->color);
                const bool makesRun = Utility::has_ChainatColumnRow(r, c, a->color) ||
                                      Utility::has_ChainatColumnRow(r2, c2, b->color);
                std::swap(a->color, b->color);
                if (makesRun) {
                    out.push_back({r, c, dir});
                }
            }
        }
    }
    return out;
}

// The grid invariant of a settled board; returns the first break found, or "".
std::string invariantBreak(bool fullBoard) {
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const std::string at = " at " + std::to_string(r) + "," + std::to_string(c);
            const Candy* piece = GameScene::candy_List[r][c];
            if (piece == nullptr) {
                return "no record" + at;
            }
            if (piece->row != r || piece->column != c) {
                return "record names another cell" + at;
            }
            if (piece->color == isles::kColorEmpty && piece->sprite) {
                return "empty cell keeps a picture" + at;
            }
            if (fullBoard && r < isles::kVisibleRows && piece->color == isles::kColorEmpty) {
                return "visible cell left empty on a full board" + at;
            }
            // Every still tick refills the reservoir, so a settled one has no holes.
            if (r >= isles::kVisibleRows && GameScene::tile_Array[r][c]->kind != 0 &&
                piece->color < 1) {
                return "reservoir cell left unfilled" + at;
            }
            if (!piece->sprite) {
                continue;
            }
            if (piece->sprite->boardRow != r || piece->sprite->boardColumn != c) {
                return "sprite names another cell" + at;
            }
            if (piece->sprite->getParent() != GameScene::gamePlayLayer) {
                return "sprite is not on the gameplay layer" + at;
            }
            const engine::Vec2 centre = Utility::get_X_and_Y(r, c);
            if (r < isles::kVisibleRows &&
                (std::fabs(piece->sprite->getPositionX() - centre.x) > 0.5f ||
                 std::fabs(piece->sprite->getPositionY() - centre.y) > 0.5f)) {
                return "sprite is not on its cell" + at;
            }
        }
    }
    return "";
}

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

// Score reached and every counter done: the board keeps input off from then on.
bool levelWon() {
    const GameScene* game = GameScene::current;
    if (game == nullptr || game->score < LevelReadFromJson::target) {
        return false;
    }
    return std::all_of(game->targetSlots.begin(), game->targetSlots.end(),
                       [](const auto& slot) { return !slot || slot->remaining == 0; });
}

// Still means no piece moving, no delayed step pending on the layer (gravity's flag,
// the settle and collect call-backs, an item's refill) and input on (or the level
// won, which leaves input off); a rocking hint does not count as moving.
bool boardStill() {
    if (GameScene::gamePlayLayer == nullptr || (!GameScene::isInputEnabled() && !levelWon()) ||
        GameScene::gamePlayLayer->getNumberOfRunningActions() > 0) {
        return false;
    }
    for (engine::Node* child : GameScene::gamePlayLayer->getChildren()) {
        std::size_t moving = child->getNumberOfRunningActions();
        for (const int tag : {isles::kTagHintFirst, isles::kTagHintSecond, isles::kTagTargetFlight,
                              isles::kTagItemArrowBob}) {
            moving -= std::min(moving, child->getNumberOfRunningActionsByTag(tag));
        }
        if (moving > 0) {
            return false;
        }
    }
    return true;
}

// Cleared cells wait 0.32 s for gravity on a board that looks still, so the board has
// settled only when it is still and stays still past that delay.
bool settleFully(sim::LevelHarness& harness, double maxSeconds) {
    for (double spent = 0; spent < maxSeconds; spent += 0.4) {
        if (!harness.loop().runUntil(boardStill, maxSeconds)) {
            return false;
        }
        harness.wait(0.4);
        if (boardStill()) {
            return true;
        }
    }
    return false;
}

bool boardHasNoHoles() {
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            if (GameScene::tile_Array[r][c]->kind == 0 ||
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
            RirevIzova::no_of_stars[static_cast<std::size_t>(n - 1)] = 1;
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
        std::vector<Swipe> choices = legalSwipes();
        GameScene* game = harness.game();
        if (choices.empty() || game == nullptr || !game->isLevelActive ||
            LevelReadFromJson::moves <= 0) {
            ASSERT_LT(++restarts, swipes) << "no level offers a legal swipe";
            ASSERT_TRUE(startNext()) << "level " << levels[(next - 1) % levels.size()];
            continue;
        }
        const Swipe s =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(pick)];
        harness.swipe(s.row, s.column, s.direction);
        ++done;
        const bool settled = settleFully(harness, 15);
        if (!harness.game() || !harness.game()->isLevelActive || LevelReadFromJson::moves <= 0) {
            continue; // the level ended; the next round starts another
        }
        ASSERT_TRUE(settled) << "board never settled after swipe " << done << " (seed " << seed
                             << ", level " << levels[(next - 1) % levels.size()] << ")";
        const std::string broken = invariantBreak(fullBoard);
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
