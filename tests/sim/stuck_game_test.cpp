// Paths that used to leave a player's game broken, played through the runner's path
// (the level harness, the real dispatcher, tick and store): the back key at any moment
// of a level, a touch while a combination's rays fly, a level started without the
// menus, a board no deal can help, a board without a move from the start (tutorial levels
// included) and a hint falling due while the board resolves.
#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/levelend/progress_store.h"
#include "game/objectives/game_play_panels.h"
#include "menus/island_page_view.h"
#include "menus/level_page_view.h"
#include "platform/engine/director.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"
#include "sim/script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs script lines on a harness, as isles-sim does; fails the test on a bad line.
void run(sim::LevelHarness& harness, const std::string& script) {
    std::ostringstream dumps, errors;
    sim::ScriptRunner runner(harness, dumps, errors);
    std::istringstream in(script);
    ASSERT_EQ(runner.run(in), sim::ScriptRunner::Ok) << errors.str();
}

// A level file in the temporary folder for `level-file ... as N`, removed with the
// object; the process id keeps tests running side by side apart.
struct TempLevel {
    std::string path;
    TempLevel(const sim::LevelSpec& spec, const std::string& name)
        : path((std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name))
                   .string()) {
        std::ofstream(path) << spec.toJson();
    }
    ~TempLevel() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    TempLevel(const TempLevel&) = delete;
    TempLevel& operator=(const TempLevel&) = delete;
};

// Every visible cell that is not a gap holds a piece with its picture.
std::string firstHole() {
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = GameScene::pieceAt(r, c);
            if (GameScene::cellAt(r, c)->kind != 0 && GameScene::stones[r][c] == 0 &&
                (piece->color < 1 || !piece->sprite)) {
                return "hole at " + std::to_string(r) + "," + std::to_string(c);
            }
        }
    }
    return "";
}

engine::Node* resultPanel(GameScene* game) {
    if (game == nullptr || !game->gamePanels || !game->gamePanels->panelsLayer) {
        return nullptr;
    }
    engine::Node* layer = game->gamePanels->panelsLayer->getChildByName("resultLayer");
    return layer ? layer->getChildByName("targetwinpanel") : nullptr;
}

void tapNode(sim::LevelHarness& harness, const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const engine::Vec2 p = node->convertToWorldSpace({s.width / 2.0f, s.height / 2.0f});
    harness.tap(p.x, p.y);
}

// Runs frames until the target intro has ended (it holds input off, then lets the hint
// search run).
bool introOver(sim::LevelHarness& harness) {
    return harness.loop().runUntil(
        [] { return GameScene::current->idleCheckDue && GameScene::isInputEnabled(); }, 10.0);
}

// --- the back key ---------------------------------------------------------------------

LevelPageView* levelSelection() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<LevelPageView*>(scene->getChildren().front());
}

// The level keeps ticking during the fade out; its idle check (a trial detection)
// used to switch input off with nobody left to switch it on.
TEST(BackKey, AtAnyMomentOfALevelLeadsToALevelSelectionThatStillStartsLevels) {
    for (int tenths = 0; tenths <= 20; ++tenths) {
        SCOPED_TRACE("back key " + std::to_string(tenths * 0.1) + " s after the intro");
        sim::GameHarness harness;
        run(harness, "seed 5\nlevel 10\n");
        ASSERT_TRUE(introOver(harness));
        harness.wait(tenths * 0.1);
        // While a hint search's trial detection holds input off the key reaches nobody;
        // it is pressed again once input is back.
        const bool heard = GameScene::isInputEnabled();
        run(harness, "key back\nwait 2\n");
        if (!heard) {
            ASSERT_EQ(harness.sceneName(), "gameplay");
            ASSERT_TRUE(harness.loop().runUntil([] { return GameScene::isInputEnabled(); }, 5.0));
            run(harness, "key back\nwait 2\n");
        }
        ASSERT_EQ(harness.sceneName(), "levelselect");
        EXPECT_TRUE(GameScene::isInputEnabled());
        LevelPageView* view = levelSelection();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->levelButtons[0], nullptr);
        tapNode(harness, view->levelButtons[0]);
        harness.wait(1.0);
        EXPECT_EQ(harness.sceneName(), "gameplay");
    }
}

// --- a touch while a combination resolves --------------------------------------------

struct Combination {
    const char* name;
    int firstColor, firstSpecial;   // on (3, 3)
    int secondColor, secondSpecial; // on (3, 4), swiped left onto the first
};

class TouchDuringCombination : public ::testing::TestWithParam<Combination> {};

// The touch used to stop every pending step of the gameplay layer, among them the
// go-ahead that lets gravity run once the rays have flown: the board stayed empty. A
// second swipe is a touch too, and input is back on once the exchange has ended.
TEST_P(TouchDuringCombination, TheBoardAlwaysRefillsAndSettlesFull) {
    const Combination& combo = GetParam();
    sim::LevelSpec spec;
    spec.target = 10000000; // never won: input comes back after every settle
    spec.move = 30;
    const TempLevel level(spec, "isles-touch-during-combination.json");
    const std::string& file = level.path;
    for (int gesture = 0; gesture < 2; ++gesture) {
        for (int twentieths = 3; twentieths <= 20; ++twentieths) {
            const bool swipeAgain = gesture == 1;
            const double touchAt = twentieths * 0.05;
            SCOPED_TRACE(std::string(swipeAgain ? "swipe " : "touch ") + std::to_string(touchAt) +
                         " s after the swap");
            sim::GameHarness harness;
            run(harness, "seed 9\nlevel-file " + file + " as 150\nsettle\n");
            harness.setColors(sim::noRunColours());
            harness.setPiece(3, 3, combo.firstColor, combo.firstSpecial);
            harness.setPiece(3, 4, combo.secondColor, combo.secondSpecial);
            harness.touch(3, 4);
            harness.step(1);
            harness.drag(-40, 0); // the swap is asked for here
            harness.release();
            harness.step(static_cast<int>(touchAt / kFrame + 0.5));
            harness.touch(6, 6);
            harness.step(1);
            if (swipeAgain) {
                harness.drag(0, -40);
                harness.step(1);
            }
            harness.release();
            ASSERT_TRUE(harness.settle(30));
            EXPECT_EQ(firstHole(), "");
            EXPECT_TRUE(harness.game()->isLevelActive);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, TouchDuringCombination,
    ::testing::Values(Combination{"TwoColourBombs", isles::kColorBomb, isles::kSpecialColorBomb,
                                  isles::kColorBomb, isles::kSpecialColorBomb},
                      Combination{"ColourBombAndPlainPiece", isles::kColorBomb,
                                  isles::kSpecialColorBomb, 2, 0},
                      Combination{"ColourBombAndLineEliminator", isles::kColorBomb,
                                  isles::kSpecialColorBomb, 2, isles::kSpecialRow}),
    [](const ::testing::TestParamInfo<Combination>& info) { return std::string(info.param.name); });

// --- a level started without the menus ------------------------------------------------

struct StoredProgress {
    const char* name;
    int levelThreeStars, levelThreeBest, unlockValue;
    int unlockAfter; // "unlockValue" after a win of level 10
};

class DirectStart : public ::testing::TestWithParam<StoredProgress> {};

// `level N` skips world map and level selection, the screens that load the progress;
// the win used to write the empty memory over the whole save.
TEST_P(DirectStart, AWinOnlyImprovesWhatWasStored) {
    const StoredProgress& saved = GetParam();
    sim::GameHarness harness;
    // A fresh process: nothing of the save is in memory (the harness's progress is new).
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    std::vector<std::string> stars(isles::kLevelCount, "0"), best(isles::kLevelCount, "0");
    stars[2] = std::to_string(saved.levelThreeStars);
    best[2] = std::to_string(saved.levelThreeBest);
    auto join = [](const std::vector<std::string>& v) {
        std::string out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += (i ? "," : "") + v[i];
        }
        return out;
    };
    store->setStringForKey(isles::kStarValuesKey, join(stars));
    store->setStringForKey(isles::kBestScoresKey, join(best));
    store->setIntegerForKey(isles::kUnlockValueKey, saved.unlockValue);
    store->flush();

    // Level 10 as a score-only level that the first match wins.
    sim::LevelSpec spec;
    spec.target = 1;
    spec.move = 2; // a short move bonus
    const TempLevel level(spec, "isles-direct-start.json");
    const std::string& file = level.path;
    run(harness, "seed 4\nlevel-file " + file + " as 10\nsettle\n");
    harness.setColors(sim::noRunColours());
    // Row 0 reads 1 1 5 with a 1 above the 5: swiping it down makes a line.
    harness.setPiece(0, 1, 1);
    harness.setPiece(1, 2, 1);
    harness.swipe(1, 2, sim::Direction::Down);
    ASSERT_TRUE(
        harness.loop().runUntil([&] { return harness.game()->levelEnd().resultPanelShown; }, 60.0));

    auto entry = [](const std::string& list, int index) {
        std::stringstream in(list);
        std::string piece;
        for (int i = 0; i <= index && std::getline(in, piece, ','); ++i) {
        }
        return piece;
    };
    EXPECT_EQ(entry(store->getStringForKey(isles::kStarValuesKey, ""), 2),
              std::to_string(saved.levelThreeStars));
    EXPECT_EQ(entry(store->getStringForKey(isles::kBestScoresKey, ""), 2),
              std::to_string(saved.levelThreeBest));
    EXPECT_EQ(store->getIntegerForKey(isles::kUnlockValueKey, 0), saved.unlockAfter);
}

INSTANTIATE_TEST_SUITE_P(Saves, DirectStart,
                         ::testing::Values(StoredProgress{"LaterLevelsUnlocked", 3, 4321, 12, 12},
                                           StoredProgress{"TheNewestLevel", 3, 4321, 10, 11},
                                           StoredProgress{"NegativeBestScore", 1, -50, 12, 12}),
                         [](const ::testing::TestParamInfo<StoredProgress>& info) {
                             return std::string(info.param.name);
                         });

// --- a board no deal can help ---------------------------------------------------------

// Five plain pieces of five colours among stones: no deal gives a move. The level used
// to stay active for ever with input on and nothing to play.
TEST(HopelessBoard, EndsTheLevelWithAFailPanelThatOffersARetry) {
    sim::LevelSpec spec;
    for (auto& row : spec.b) {
        row.fill(5);
    }
    for (int c = 0; c < 5; ++c) {
        spec.b[3][c + 1] = 0;
    }
    const TempLevel level(spec, "isles-hopeless.json");
    const std::string& file = level.path;
    sim::GameHarness harness;
    run(harness, "seed 2\nlevel-file " + file + " as 10\n");
    ASSERT_TRUE(introOver(harness));
    for (int c = 0; c < 5; ++c) {
        harness.setPiece(3, c + 1, c + 1);
    }
    // The idle check (1.6 s), the banner wait (1 s), the fail panel's entry (about 2 s).
    engine::ui::Button* retry = nullptr;
    ASSERT_TRUE(harness.loop().runUntil(
        [&] {
            engine::Node* panel = resultPanel(harness.game());
            retry =
                panel ? dynamic_cast<engine::ui::Button*>(panel->getChildByName("target_retry.png"))
                      : nullptr;
            return retry != nullptr && GameScene::isInputEnabled();
        },
        10.0));
    EXPECT_FALSE(harness.game()->isLevelActive);
    tapNode(harness, retry);
    harness.wait(2.0);
    EXPECT_EQ(harness.sceneName(), "levelselect"); // where the level is chosen again
}

// --- a board without a move from the start, tutorial or not ---------------------------

enum class StartBoard : std::uint8_t {
    NoMove,   // a diagonal of three colours: no exchange makes a line, a re-deal can
    Hopeless, // two pieces alone among gaps: no deal ever gives a move
};

struct NoMoveStart {
    int level;
    StartBoard board;
};

int startColour(StartBoard board, int r, int c) {
    if (board == StartBoard::NoMove) {
        return 1 + (r + c) % 3;
    }
    return r == 3 && (c == 3 || c == 4) ? c - 2 : 0;
}

void PrintTo(const NoMoveStart& k, std::ostream* out) {
    *out << "level " << k.level << (k.board == StartBoard::NoMove ? ", no move" : ", hopeless");
}

class NoMoveAtStart : public ::testing::TestWithParam<NoMoveStart> {};

// The tutorial of levels 1 to 4 holds the board until the first move; on a board with
// no move that move never came, and the level stayed active for ever: no re-deal, no
// end. Every level must go the way level 5 goes.
TEST_P(NoMoveAtStart, IsDealtAnewOrLostAsOnAnyLevel) {
    const NoMoveStart k = GetParam();
    const bool tutorial = k.level <= 4;
    sim::LevelSpec spec;
    spec.target = 10000000; // cascades after a re-deal must not win it
    std::string sets;
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const int colour = r < isles::kVisibleRows ? startColour(k.board, r, c) : 0;
            const bool reservoir = r >= isles::kVisibleRows && k.board == StartBoard::NoMove;
            // A tutorial file gives the colours; any other gives cell codes, and the
            // script lays the same colours.
            spec.a[r][c] = reservoir ? 1 : tutorial ? colour : (colour != 0 ? 1 : 0);
            if (colour != 0) {
                sets += "set " + std::to_string(r) + " " + std::to_string(c) + " " +
                        std::to_string(colour) + "\n";
            }
        }
    }
    const TempLevel level(spec, "isles-no-move-" + std::to_string(k.level) + ".json");
    sim::LevelHarness harness;
    run(harness,
        "seed 4\nlevel-file " + level.path + " as " + std::to_string(k.level) + "\n" + sets);
    GameScene* game = harness.game();
    ASSERT_NE(game, nullptr);
    // The intro (about 2 s), the idle check (1.6 s), the banner wait (1 s), the deal's
    // flight (1.5 s) or the fail panel.
    if (k.board == StartBoard::NoMove) {
        model::Pos first;
        model::Pos second;
        EXPECT_TRUE(harness.loop().runUntil(
            [&] { return model::findHintPair(game->level().board(), first, second); }, 10.0))
            << "the board was never dealt anew";
        EXPECT_TRUE(game->isLevelActive);
    } else {
        EXPECT_TRUE(harness.loop().runUntil(
            [&] { return !game->isLevelActive && resultPanel(game) != nullptr; }, 10.0))
            << "the level never ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NoMoveAtStart,
    ::testing::Values(NoMoveStart{1, StartBoard::NoMove}, NoMoveStart{2, StartBoard::NoMove},
                      NoMoveStart{3, StartBoard::NoMove}, NoMoveStart{4, StartBoard::NoMove},
                      NoMoveStart{5, StartBoard::NoMove}, NoMoveStart{1, StartBoard::Hopeless},
                      NoMoveStart{2, StartBoard::Hopeless}, NoMoveStart{3, StartBoard::Hopeless},
                      NoMoveStart{4, StartBoard::Hopeless}, NoMoveStart{5, StartBoard::Hopeless}),
    [](const ::testing::TestParamInfo<NoMoveStart>& info) {
        return (info.param.board == StartBoard::NoMove ? "NoMoveLevel" : "HopelessLevel") +
               std::to_string(info.param.level);
    });

// --- a hint falling due while the board resolves --------------------------------------

struct HintDue {
    const char* name;
    int target; // 1: the cascade wins the level; huge: the level goes on
};

// Starts the level file as level 10 on a still board with one possible move at the
// bottom left (4 4 5 with a 4 above the 5) and runs until the idle check has found it
// and started the 4 s wait before the rocking.
bool startWithHintPending(sim::LevelHarness& harness, const std::string& file) {
    run(harness, "seed 6\nlevel-file " + file + " as 10\n");
    if (!introOver(harness)) {
        return false;
    }
    harness.setColors(sim::noRunColours());
    harness.setPiece(0, 0, 4);
    harness.setPiece(0, 1, 4);
    harness.setPiece(1, 2, 4);
    return harness.loop().runUntil(
        [] {
            return GameScene::boardLayer()->getNumberOfRunningActionsByTag(isles::kTagIdleWait) > 0;
        },
        5.0);
}

class HintDueWhileResolving : public ::testing::TestWithParam<HintDue> {};

// The rocking holds the board busy until a touch stops it; started with input off (a
// match resolving, or a level won without a touch) it froze the board for good: no
// gravity, no level-end check, no move bonus.
TEST_P(HintDueWhileResolving, TheBoardGoesOnToItsEnd) {
    sim::LevelSpec spec;
    spec.target = GetParam().target;
    spec.move = 3; // a short move bonus
    const TempLevel level(spec, "isles-hint-due.json");
    const std::string& file = level.path;
    sim::GameHarness harness;
    ASSERT_TRUE(startWithHintPending(harness, file));
    harness.wait(3.9);
    // A line appears without a touch (as a cascade brings one): input goes off while it
    // resolves, and the wait ends meanwhile.
    for (int c = 5; c < 8; ++c) {
        harness.setPiece(7, c, 2);
    }
    harness.wait(0.5);
    GameScene* game = harness.game();
    if (GetParam().target == 1) {
        ASSERT_TRUE(harness.loop().runUntil([&] { return game->moveBonusActive; }, 8.0));
        ASSERT_TRUE(
            harness.loop().runUntil([&] { return game->levelEnd().resultPanelShown; }, 60.0));
    } else {
        ASSERT_TRUE(harness.settle(10));
        EXPECT_EQ(firstHole(), "");
    }
}

// Input can be back on while a cleared cell still waits for gravity (the settle
// call-back of the previous fall runs while the next match resolves): a rocking that
// started then kept the hole for good.
TEST(HintDueWithInputOn, WhileACellWaitsForGravityLeavesNoHole) {
    sim::LevelSpec spec;
    spec.target = 10000000;
    const TempLevel level(spec, "isles-hint-due-input-on.json");
    const std::string& file = level.path;
    sim::GameHarness harness;
    ASSERT_TRUE(startWithHintPending(harness, file));
    harness.wait(3.95);
    // A cleared cell whose pieces above are still landing, gravity's go-ahead up, input on.
    harness.setPiece(5, 5, isles::kColorEmpty);
    GameScene::pieceAt(7, 7)->sprite->runAction(engine::DelayTime::create(0.2f));
    GameScene::current->gravityGoAhead = true;
    ASSERT_TRUE(GameScene::isInputEnabled());
    ASSERT_TRUE(harness.settle(10));
    EXPECT_EQ(firstHole(), "");
}

// The hint's wait can end in the very frame a gravity pass starts: the model is already
// final (no hole left on the board, the go-ahead used up) but the pieces are still
// falling and the reservoir waits for the next still tick. A rocking started then held
// the board busy for good, and the reservoir stayed empty.
TEST(HintDueWhilePiecesFall, LeavesTheReservoirFullAndTheBoardSettled) {
    sim::LevelSpec spec;
    spec.target = 10000000;
    const TempLevel level(spec, "isles-hint-due-falling.json");
    sim::GameHarness harness;
    ASSERT_TRUE(startWithHintPending(harness, level.path));
    harness.wait(3.9);
    // A cleared cell in column 5: the next tick's pass moves the column down one cell,
    // from the reservoir too, and the fall outlasts the wait.
    harness.setPiece(5, 5, isles::kColorEmpty);
    GameScene::current->gravityGoAhead = true;
    ASSERT_TRUE(harness.settle(10)) << "the board never settled";
    EXPECT_EQ(firstHole(), "");
    EXPECT_TRUE(model::reservoirHoles(GameScene::current->level().board()).empty());
}

// --- a hint search due while a column is still to fall -------------------------------

// A piece of the hinted pair, rocking.
bool hintRocks() {
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = GameScene::pieceAt(r, c);
            if (piece != nullptr && piece->sprite &&
                piece->sprite->getNumberOfRunningActionsByTag(isles::kTagHintFirst) > 0) {
                return true;
            }
        }
    }
    return false;
}

// An item's collection leaves its cell empty and holds gravity back for a second; the
// idle count does not wait for that. The hint search then ran on the board before the
// fall, found a move the fall takes away, and rocked that pair on a board without a
// move: no re-deal came. Here (2, 7) is a 1 with 1s at (1, 7) and (3, 6), so swapping
// (3, 6) with (3, 7) makes a line until column 7 comes down into the empty (0, 7); the
// board after the fall has no move.
TEST(HintSearchDueBeforeAFall, JudgesTheBoardTheFallLeaves) {
    sim::LevelSpec spec;
    spec.target = 10000000;
    const TempLevel level(spec, "isles-hint-before-fall.json");
    sim::GameHarness harness;
    run(harness, "seed 6\nlevel-file " + level.path + " as 10\n");
    ASSERT_TRUE(introOver(harness));
    harness.setColors(sim::noRunColours());
    harness.setPiece(2, 7, 1);
    harness.setPiece(8, 7, 3); // what comes into (7, 7)
    harness.setPiece(0, 7, isles::kColorEmpty);
    GameScene* game = harness.game();
    game->boardLayer()->stopAllActionsByTag(isles::kTagIdleWait);
    GameScene::allowGravityAfter(1.0f);
    game->idleTicks = isles::kIdleTicksForCheck - 1; // the check falls due on the next tick
    ASSERT_TRUE(game->idleCheckDue);

    // The hold (1 s), the idle check, the banner wait (1 s), the deal's flight (1.5 s),
    // the next idle check (1.6 s) and the hint's wait (4 s).
    ASSERT_TRUE(harness.loop().runUntil(hintRocks, 15.0)) << "no hint ever shown";
    ASSERT_TRUE(game->isLevelActive);
    ASSERT_TRUE(game->level().hint.has_value());
    const auto [first, second] = *game->level().hint;
    EXPECT_TRUE(model::isLegalSwap(game->level().board(), first, second))
        << "the hint (" << int(first.row) << ", " << int(first.column) << ") with ("
        << int(second.row) << ", " << int(second.column) << ") is no move on the board shown";
}

INSTANTIATE_TEST_SUITE_P(Levels, HintDueWhileResolving,
                         ::testing::Values(HintDue{"WonByTheCascade", 1},
                                           HintDue{"StillPlayed", 10000000}),
                         [](const ::testing::TestParamInfo<HintDue>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
