// The desktop host: the rewarded-video overlay counts down on the headless clock,
// takes every touch and can be skipped; the video answer follows --no-video; rate,
// share and privacy start the opener with their one address as its only argument;
// closeApp ends the game; unknown calls are skipped.
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/reward_video_overlay.h"
#include "platform/host/desktop/web_addresses.h"
#include "platform/host/desktop/web_opener.h"

#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/base/log.h"
#include "platform/engine/events.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"
#include "platform/render/texture.h"
#include "tests/platform/ui/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using desktop::DesktopHost;
using desktop::DesktopHostOptions;
using desktop::RewardVideoOverlay;

// Each test gets its own world and scene. The overlay is looked up by name at each use instead of
// being kept, because it removes itself when the time is up or Skip is tapped, and a stored
// pointer would dangle.
class RewardVideoTest : public ::testing::Test {
protected:
    // Null when the scene has no child of that name or when the child is of another type, which
    // the tests read as "no overlay".
    RewardVideoOverlay* overlay() const {
        return dynamic_cast<RewardVideoOverlay*>(world.scene->getChildByName("rewardvideo"));
    }
    // A frame runs after the down and another after the up, so whatever the touch sets off has had
    // its turn before the caller checks.
    void tap(const engine::Vec2& p) {
        world.loop.touchDown(p);
        world.loop.step(1);
        world.loop.touchUp(p);
        world.loop.step(1);
    }
    testing_support::SceneFixture world;
};

// The loop runs 60 frames a second and the seconds left are shown rounded up. After 60 frames 4 s
// are left, shown as 4. After 294 frames, 4.9 s, the last 0.1 s still shows as 1. Frame 301 lies
// past 5 s and the overlay is gone.
TEST_F(RewardVideoTest, TheCallReturnsAtOnceAndTheCountdownEndsOnTheClock) {
    DesktopHost host(DesktopHostOptions{});
    EXPECT_TRUE(host.callStaticVoid("showRewardVideo", "()V"));
    ASSERT_NE(overlay(), nullptr) << "shown on the running scene by the call itself";
    EXPECT_EQ(overlay()->shownSeconds(), 5);
    world.loop.step(60); // 1 s
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->shownSeconds(), 4);
    world.loop.step(234); // 4.9 s
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->shownSeconds(), 1);
    world.loop.step(7); // past 5 s
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(RewardVideoTest, TheOverlayTakesEveryTouchUntilSkipIsTapped) {
    int heardBeneath = 0;
    auto* beneath = engine::EventListenerTouchOneByOne::create();
    // Bound to the scene itself and claiming what it hears, this stands for the game under the
    // overlay.
    beneath->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++heardBeneath;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        beneath, world.scene);
    ASSERT_NE(RewardVideoOverlay::showOnRunningScene(), nullptr);
    // A copy, so the box can be used without asking the overlay for it again.
    const engine::Rect skip = overlay()->skipBox();
    tap({384.0f, 568.0f}); // the middle of the screen: not Skip
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(heardBeneath, 0);
    tap({skip.origin.x + skip.size.width / 2.0f, skip.origin.y + skip.size.height / 2.0f});
    EXPECT_EQ(overlay(), nullptr);
    // The tap that closes the overlay is itself kept from the game; only the next one gets
    // through.
    EXPECT_EQ(heardBeneath, 0);
    tap({384.0f, 568.0f});
    EXPECT_EQ(heardBeneath, 1) << "touches reach the game again";
}

TEST_F(RewardVideoTest, WithTheGamesArtItShowsAPanelTheScoreFontAndASkipButton) {
    const char* assets = std::getenv("ISLES_ASSETS");
    if (assets == nullptr) {
        GTEST_SKIP() << "ISLES_ASSETS names no asset folder";
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The file utilities are one shared instance, so the paths set here would carry over into
    // other tests; the old ones are kept to be put back after the checks.
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(assets) + "/", std::string(assets) + "/res/"});
    // The tests before this one looked for the same pictures without the assets.
    engine::clearMissingAssets();
    ASSERT_NE(RewardVideoOverlay::showOnRunningScene(), nullptr);
    auto* skip = dynamic_cast<engine::Sprite*>(overlay()->getChildByName("skipvideo"));
    ASSERT_NE(skip, nullptr) << "Skip is the game's button picture";
    ASSERT_NE(skip->getTexture(), nullptr);
    EXPECT_NE(skip->getTexture()->getPath().find("pillbutton.png"), std::string::npos);
    // The box that takes the tap is the picture's.
    const engine::Rect box = overlay()->skipBox();
    EXPECT_NEAR(box.origin.x + box.size.width / 2.0f, skip->getPositionX(), 0.5f);
    EXPECT_NEAR(box.origin.y + box.size.height / 2.0f, skip->getPositionY(), 0.5f);
    bool panel = false;
    bool scoreFont = false;
    // Walks the overlay's whole tree with a stack of nodes still to visit, so the panel and the
    // countdown are found at any depth. The two flags only go from false to true, so one match of
    // each is enough.
    std::vector<engine::Node*> todo{overlay()};
    while (!todo.empty()) {
        engine::Node* node = todo.back();
        todo.pop_back();
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite && sprite->getTexture()) {
            panel = panel ||
                    sprite->getTexture()->getPath().find("plainpanel.png") != std::string::npos;
        }
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            // A TTF size of 0 tells a bitmap font label from a TTF one. The text is still "5"
            // because no frame has run since the overlay was shown.
            scoreFont = scoreFont || (label->getString() == "5" && label->getTTFSize() == 0.0f);
        }
        for (engine::Node* child : node->getChildren()) {
            todo.push_back(child);
        }
    }
    EXPECT_TRUE(panel) << "one of the game's panels";
    EXPECT_TRUE(scoreFont) << "the countdown in the score's bitmap font";
    world.loop.touchDown(skip->getPosition());
    world.loop.step(1);
    // The button is read again for the up, which relies on the overlay staying until the finger
    // lifts.
    world.loop.touchUp(skip->getPosition());
    world.loop.step(1);
    EXPECT_EQ(overlay(), nullptr);
    files->setSearchPaths(saved);
    // Assets noted as missing are forgotten again along with the change of paths, so later tests
    // look for them afresh.
    engine::clearMissingAssets();
}

// An opener that appends its arguments, one per line, to a log beside it.
class RecordingOpener {
public:
    // The process id in the folder name keeps test runs at the same time apart. The script writes
    // to its own path plus ".log", the name that arguments() reads, and must be made executable
    // before it can be started.
    RecordingOpener() {
        dir_ = fs::temp_directory_path() / ("isles-opener-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        program_ = dir_ / "opener";
        std::ofstream(program_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done"
                                   " >> \"$0.log\"\n";
        fs::permissions(program_, fs::perms::owner_all);
    }
    ~RecordingOpener() { fs::remove_all(dir_); }
    std::string program() const { return program_.string(); }
    // Waits for every opener started so far, then the arguments they were given.
    std::vector<std::string> arguments() const {
        int status = 0;
        // Opening returns without waiting for the script, so the log may not be complete yet.
        // Waiting on -1 collects any child of this process and ends when none is left.
        while (::waitpid(-1, &status, 0) > 0) {
        }
        std::vector<std::string> out;
        std::ifstream in(program_.string() + ".log");
        // Without a log file this reads nothing and the list stays empty. An argument with a line
        // break in it would come back as two.
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }

private:
    fs::path dir_, program_;
};

TEST(WebOpenerTest, TheAddressIsOneArgumentThatNoShellReads) {
    RecordingOpener recorder;
    // A shell would split this at the space, end the command at & and ;, run what stands in $()
    // and in backticks, and pipe the rest into cat. Coming back as one unchanged line shows that
    // none of this happened; a file named "pwned" would be the trace of the $() part.
    const std::string tricky = "https://sweetisles.example/a b?x=1&y=$(touch pwned);`id`|cat";
    desktop::WebOpener opener(recorder.program());
    EXPECT_GT(opener.open(tricky), 0);
    EXPECT_EQ(recorder.arguments(), std::vector<std::string>{tricky});
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(WebOpenerTest, AMissingOpenerIsReportedWithItsName) {
    std::vector<std::string> logged;
    const int sink = engine::addLogSink([&](const std::string& line) { logged.push_back(line); });
    desktop::WebOpener opener("/nonexistent/xdg-open");
    EXPECT_EQ(opener.open("https://sweetisles.example/rate"), -1);
    // The sink writes to a local vector, so it is taken out before the checks, where a failed
    // ASSERT returns from the function at once.
    engine::removeLogSink(sink);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("cannot start /nonexistent/xdg-open"), std::string::npos);
    // The system's own reason for the failed start must reach the log too, not just the name of
    // the program.
    EXPECT_NE(logged[0].find("No such file"), std::string::npos) << logged[0];
}

TEST(DesktopHostTest, RateShareAndPrivacyOpenTheirAddressesAndAreLogged) {
    RecordingOpener recorder;
    DesktopHostOptions options;
    // Puts the recording script in place of the real opener, so the test starts no browser.
    options.opener = recorder.program();
    DesktopHost host(options);
    std::vector<std::string> logged;
    const int sink = engine::addLogSink([&](const std::string& line) { logged.push_back(line); });
    std::vector<std::string> expected;
    for (const desktop::WebAddress& w : desktop::kWebAddresses) {
        EXPECT_TRUE(host.callStaticVoid(std::string(w.method), "()V"));
        expected.emplace_back(w.address);
    }
    engine::removeLogSink(sink);
    std::vector<std::string> opened = recorder.arguments();
    // The openers run as separate processes and may write their lines in any order, so both lists
    // are sorted before they are compared.
    std::sort(opened.begin(), opened.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);
    ASSERT_EQ(logged.size(), 3u);
    // The host logs in the order of the calls, so this line needs no sorting; it does need rateMe
    // to stay first in the table.
    EXPECT_EQ(logged[0], "host: rateMe opens https://sweetisles.example/rate");
}

TEST(DesktopHostTest, AnswersFollowTheOptionsAndUnknownCallsAreSkipped) {
    for (const bool available : {true, false}) {
        DesktopHostOptions options;
        options.videoAvailable = available;
        DesktopHost host(options);
        // Starts as the opposite of the expected answer, so a call that returns true without
        // setting it fails.
        bool answer = !available;
        EXPECT_TRUE(host.callStaticBool("isVideoAvailable", "()Z", answer));
        EXPECT_EQ(answer, available);
    }
    int quits = 0;
    DesktopHostOptions options;
    // The counter is checked straight after closeApp, so quit has to run inside the call.
    options.quit = [&] { ++quits; };
    DesktopHost host(options);
    bool answer = false;
    EXPECT_TRUE(host.callStaticVoid("showInterstitial", "()V"));
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(host.callStaticVoid("closeApp", "()V"));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(host.callStaticVoid("noSuchMethod", "()V"));
    // A known name is not enough, the signature has to match too: rateMe is known as "()V", so
    // asking for it with an int argument or for a boolean result is turned down.
    EXPECT_FALSE(host.callStaticVoid("rateMe", "(I)V"));
    EXPECT_FALSE(host.callStaticBool("rateMe", "()Z", answer));
}

} // namespace
