// The game's own callers of the host, with the JNI backend talking to the recording
// host class in a real JVM: the level end's video question and continue, the
// interstitial on leaving a result panel, the world map's buttons and back key.
#include "tests/game/levelend/levelend_fixture.h"
#include "tests/platform/host/jni/jvm_fixture.h"

#include "menus/island_page_view.h"
#include "platform/base/log.h"

namespace {

using jni_test::RecordingHost;
using Calls = std::vector<std::string>;

class JniGameCallsTest : public levelend_test::LevelEndTest {
protected:
    void SetUp() override {
        LevelEndTest::SetUp();
        jni_test::installJniHost(); // after the harness, which installs its stand-in
    }
    void TearDown() override {
        jni_test::expectVmQuiet();
        LevelEndTest::TearDown();
    }

    void tapCentre(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({s.width / 2.0f, s.height / 2.0f});
        harness->tap(p.x, p.y);
    }
};

TEST_F(JniGameCallsTest, TheVideoQuestionIsAskedBetweenItsTwoLogLines) {
    GameScene* g = startHeld(0, 5000);
    ASSERT_NE(g, nullptr);
    // Each log line is paired with the number of Java calls made when it was written.
    std::vector<std::pair<std::string, int>> lines;
    const int sink = engine::addLogSink(
        [&](const std::string& line) { lines.emplace_back(line, RecordingHost::callCount()); });
    g->levelEnd().isVideoAvailable();
    engine::removeLogSink(sink);
    const std::vector<std::pair<std::string, int>> expected{
        {"Rewarded video: asking the host whether one is ready", 0},
        {"Rewarded video: the host answered no", 1}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(RecordingHost::takeCalls(), Calls{"isVideoAvailable on main"});
}

TEST_F(JniGameCallsTest, TheJavaAnswerDecidesBetweenTheContinueOfferAndTheFailPanel) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "video available" : "no video");
        RecordingHost::setVideoAnswer(answer);
        GameScene* g = startHeld(0, 5000);
        ASSERT_NE(g, nullptr);
        RecordingHost::takeCalls();
        EXPECT_EQ(g->levelEnd().isVideoAvailable(), answer);
        g->levelEnd().check();
        EXPECT_EQ(continueOffer() != nullptr, answer);
        EXPECT_EQ(resultLayer() != nullptr, !answer);
        EXPECT_EQ(RecordingHost::takeCalls(),
                  (Calls{"isVideoAvailable on main", "isVideoAvailable on main"}));
        if (answer) {
            engine::Node* panel = continueOffer()->getChildren().front();
            tapCentre(panel->getChildByName("watchvideo"));
            EXPECT_EQ(RecordingHost::takeCalls(), Calls{"showRewardVideo on main"});
            EXPECT_EQ(GameScene::movesLeft(), 5);
            EXPECT_TRUE(g->isLevelActive);
        }
    }
}

TEST_F(JniGameCallsTest, TheInterstitialIsRequestedFromLevelSixOn) {
    struct Case {
        int level;
        Calls calls;
    };
    const Case cases[] = {
        {1, {}}, {5, {}}, {6, {"showInterstitial on main"}}, {48, {"showInterstitial on main"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameScene* g = startHeld(20, 1000, c.level);
        ASSERT_NE(g, nullptr);
        RecordingHost::takeCalls();
        g->levelEnd().requestInterstitial();
        EXPECT_EQ(RecordingHost::takeCalls(), c.calls);
    }
}

TEST_F(JniGameCallsTest, TheWorldMapsButtonsAndBackKeyReachTheirMethods) {
    engine::Director::getInstance()->replaceScene(
        IslandPageView::createScene(harness->progress(), harness->settings()));
    harness->wait(1.0);
    auto* map = dynamic_cast<IslandPageView*>(
        engine::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(map, nullptr);
    tapCentre(map->settingsButton);
    harness->wait(1.0); // the drop-down has opened
    RecordingHost::takeCalls();
    take("host ");
    tapCentre(map->rateButton);
    tapCentre(map->shareButton);
    tapCentre(map->privacyButton);
    harness->keyBack();
    EXPECT_EQ(RecordingHost::takeCalls(), (Calls{"rateMe on main", "shareApp on main",
                                                 "privacyPolicy on main", "closeApp on main"}));
    // The runner's events list the calls whichever backend answers them.
    EXPECT_EQ(take("host "), (Calls{"rateMe", "shareApp", "privacyPolicy", "closeApp"}));
}

} // namespace
