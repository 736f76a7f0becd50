// The rewarded continue played through the runner's own commands: "host video yes|no"
// sets the answer, "press NAME" taps the offer's and the panels' buttons, and the
// dump's events list every host call.
#include "menus/island_page_view.h"
#include "platform/engine/director.h"
#include "platform/host/host_bridge.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"
#include "sim/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Repaints the board still (no line, no move that makes one), then sets up and plays
// the one exchange that makes a line of three in row 1, and waits for the level-end
// check that follows a move (1.6 s of a still board).
std::string oneMove() {
    std::string s;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            s += "set " + std::to_string(r) + " " + std::to_string(c) + " " +
                 std::to_string((r + 2 * c) % 5 + 1) + "\n";
        }
    }
    return s + "set 1 1 1\nset 1 2 1\nset 2 3 1\nswipe 1 3 up\nsettle\nwait 2\n";
}

struct ScriptRun {
    sim::ScriptRunner::Status status;
    std::string dumps;
    std::string errors;
};

class ContinueScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        levelFile =
            fs::temp_directory_path() / ("isles-continue-" + std::to_string(::getpid()) + ".json");
        sim::LevelSpec spec;
        spec.move = 1;
        spec.target = 1000000; // never won
        std::ofstream(levelFile) << spec.toJson();
    }
    void TearDown() override { fs::remove(levelFile); }

    // Starts the one-move level with the host's answer, plays its move, then `rest`.
    ScriptRun play(const std::string& answer, const std::string& rest) {
        sim::GameHarness harness;
        std::ostringstream out, err;
        sim::ScriptRunner runner(harness, out, err);
        std::istringstream in("host video " + answer + "\nlevel-file " + levelFile.string() +
                              " as 10\nwait 3\n" + oneMove() + rest);
        const sim::ScriptRunner::Status status = runner.run(in);
        return {status, out.str(), err.str()};
    }

    fs::path levelFile;
};

TEST_F(ContinueScriptTest, WatchingGivesFiveMovesAndTheOfferComesOnlyOncePerLevel) {
    std::string fiveMoves;
    for (int i = 0; i < 5; ++i) {
        fiveMoves += oneMove();
    }
    const ScriptRun run =
        play("yes", "dump\npress watch\ndump\n" + fiveMoves + "dump\npress watch\n");
    EXPECT_EQ(run.status, sim::ScriptRunner::ScriptError);
    EXPECT_NE(run.errors.find("nothing called \"watch\" is on screen"), std::string::npos)
        << run.errors;
    std::istringstream lines(run.dumps);
    std::string offered, watched, outAgain;
    std::getline(lines, offered);
    std::getline(lines, watched);
    std::getline(lines, outAgain);
    EXPECT_NE(offered.find("\"moves\":0"), std::string::npos);
    EXPECT_NE(offered.find("\"active\":false"), std::string::npos);
    EXPECT_NE(offered.find("\"host isVideoAvailable\""), std::string::npos);
    EXPECT_NE(watched.find("\"host showRewardVideo\""), std::string::npos) << watched;
    EXPECT_NE(watched.find("\"moves\":5"), std::string::npos);
    EXPECT_NE(watched.find("\"active\":true"), std::string::npos);
    // The five moves are played and the level ends again: asked, but no offer.
    EXPECT_NE(outAgain.find("\"moves\":0"), std::string::npos);
    EXPECT_NE(outAgain.find("\"host isVideoAvailable\""), std::string::npos);
    EXPECT_EQ(outAgain.find("showRewardVideo"), std::string::npos);
}

TEST_F(ContinueScriptTest, WithoutAVideoOrWhenTheOfferIsClosedTheFailPanelComes) {
    struct Case {
        const char* answer;
        const char* lines;
    };
    const Case cases[] = {
        {"no", "press retry\n"},               // the fail panel at once
        {"yes", "press close\npress retry\n"}, // the offer, closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + ": " + c.lines);
        const ScriptRun run = play(c.answer, c.lines + std::string("wait 2\ndump\n"));
        ASSERT_EQ(run.status, sim::ScriptRunner::Ok) << run.errors;
        EXPECT_NE(run.dumps.find("\"host isVideoAvailable\""), std::string::npos);
        EXPECT_EQ(run.dumps.find("showRewardVideo"), std::string::npos);
        EXPECT_NE(run.dumps.find("\"scene levelselect\""), std::string::npos)
            << "retry leads to level selection";
    }
    const ScriptRun noOffer = play("no", "press watch\n");
    EXPECT_EQ(noOffer.status, sim::ScriptRunner::ScriptError);
}

TEST_F(ContinueScriptTest, TheSettingsMenuButtonsArePressedByName) {
    sim::GameHarness harness;
    std::ostringstream out, err;
    sim::ScriptRunner runner(harness, out, err);
    std::istringstream in("press settings\n");
    EXPECT_EQ(runner.run(in), sim::ScriptRunner::ScriptError) << "no world map yet";
    engine::Director::getInstance()->replaceScene(
        IslandPageView::createScene(harness.progress(), harness.settings()));
    harness.wait(1);
    std::istringstream menu(
        "press settings\nwait 1\npress rate\npress share\npress privacy\npress sound\ndump\n");
    ASSERT_EQ(runner.run(menu), sim::ScriptRunner::Ok) << err.str();
    const std::string dump = out.str();
    const auto at = [&](const char* e) { return dump.find(e); };
    EXPECT_LT(at("\"host rateMe\""), at("\"host shareApp\""));
    EXPECT_LT(at("\"host shareApp\""), at("\"host privacyPolicy\""));
    EXPECT_NE(at("\"host privacyPolicy\""), std::string::npos);
}

TEST(HostVideoCommand, IsRefusedWhenAnotherBackendAnswersTheCalls) {
    // The desktop game playing a script has its own host: the line must say so rather
    // than reach the harness's stand-in, which is gone by then.
    struct OtherHost : engine::HostBackend {
        bool callStaticVoid(const std::string&, const std::string&) override { return true; }
        bool callStaticBool(const std::string&, const std::string&, bool& r) override {
            r = true;
            return true;
        }
    };
    sim::GameHarness harness;
    engine::Host::install(std::make_unique<OtherHost>());
    std::ostringstream out, err;
    sim::ScriptRunner runner(harness, out, err);
    std::istringstream in("host video no\n");
    EXPECT_EQ(runner.run(in), sim::ScriptRunner::ScriptError);
    EXPECT_NE(err.str().find("--no-video"), std::string::npos) << err.str();
    EXPECT_TRUE(engine::Host::callBool("isVideoAvailable")) << "the other host still answers";
}

} // namespace
