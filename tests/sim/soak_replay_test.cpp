// The soak of the shipped levels: a short run finds no break, and the script printed
// for a break replays, in the scenario runner, the very board the break was found on.
#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"
#include "sim/script.h"
#include "sim/soak.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Colour and special kind of every cell, the score and the moves left.
std::string boardPrint() {
    std::ostringstream out;
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = GameScene::pieceAt(r, c);
            out << piece->color << ':' << piece->specialType << ' ';
        }
    }
    out << "score " << (GameScene::current ? GameScene::current->score : -1) << " moves "
        << GameScene::movesLeft();
    return out.str();
}

TEST(Soak, AShortRunOverTheShippedLevelsFindsNoBreak) {
    sim::SoakOptions options;
    options.swipes = 400;
    options.seeds = {5, 17};
    const sim::SoakReport report = sim::runSoak(options);
    for (const sim::SoakBreak& b : report.breaks) {
        ADD_FAILURE() << b.what << "\n" << b.script;
    }
    EXPECT_EQ(report.swipes, 400);
    EXPECT_GT(report.settlesChecked, 200);
    EXPECT_GT(report.wins, 0);
    EXPECT_EQ(report.moveBonuses, report.wins);
    EXPECT_EQ(report.winPanels, report.wins);
}

// A break planted after some settles of level 6 (with a tutorial-free start) and of
// level 2 (whose tutorial waits for the first move).
class SoakReplay : public ::testing::TestWithParam<int> {};

TEST_P(SoakReplay, TheBreaksScriptReplaysTheBoardItWasFoundOn) {
    std::string atBreak;
    int checks = 0;
    sim::SoakOptions options;
    options.swipes = 40;
    options.seeds = {3};
    options.levels = {GetParam()};
    options.extraCheck = [&]() -> std::string {
        if (++checks != 6) {
            return "";
        }
        atBreak = boardPrint();
        return "planted break";
    };
    const sim::SoakReport report = sim::runSoak(options);
    ASSERT_EQ(report.breaks.size(), 1u);
    const std::string& script = report.breaks[0].script;
    EXPECT_NE(script.find("planted break"), std::string::npos);
    EXPECT_NE(script.find("level " + std::to_string(GetParam())), std::string::npos);

    sim::GameHarness harness;
    std::ostringstream dumps, errors;
    sim::ScriptRunner runner(harness, dumps, errors);
    std::istringstream in(script);
    ASSERT_EQ(runner.run(in), sim::ScriptRunner::Ok) << errors.str();
    EXPECT_EQ(boardPrint(), atBreak) << script;
}

INSTANTIATE_TEST_SUITE_P(Levels, SoakReplay, ::testing::Values(6, 2));

} // namespace
