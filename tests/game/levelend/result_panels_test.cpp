// The result panels: the win panel's timeline (backdrop, entry, stars with their
// sounds, input back on, fireworks), the fail panel, the stars for each count, and
// leaving by each button (next scene, interstitials from level 6, one exit per panel).
#include "levelend_fixture.h"

#include "game/core/utility.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"

#include <functional>

namespace levelend_test {
namespace {

// Drives the win and fail panels frame by frame and checks what appears, when it appears and where
// the buttons lead. A test starts a scene with startHeld, sets the stars or score it needs, calls
// showWinPanel, showFailPanel or drawResultStars, and then steps the harness. timeUntil measures
// from its own call, so the timeline tests add its results up to get the time since the panel was
// asked for. Sounds and host calls are read with take, which also empties them, so a test drains
// them just before the stretch it wants to judge.
class ResultPanelTest : public LevelEndTest {
protected:
    // Fireworks added since the last call (held, so a finished one is not mistaken for
    // a new one at the same address).
    int newFireworks() {
        int n = 0;
        for (engine::Node* child : panels()->getChildren()) {
            // All three conditions matter: the z order tells fireworks from other particle systems
            // on this layer, and the search in `seen` keeps one that is still burning from being
            // counted again on the next frame.
            if (dynamic_cast<engine::ParticleSystem*>(child) && child->getLocalZOrder() == 10000 &&
                std::find(seen.begin(), seen.end(), child) == seen.end()) {
                seen.emplace_back(child);
                EXPECT_NEAR(child->getScale(), 1.1f, 1e-5);
                ++n;
            }
        }
        return n;
    }
    // The result backdrop (the target intro has a backdrop of the same name at z 100).
    engine::Node* backdrop() const {
        // Asking again after each step is what lets timeUntil catch the frame the backdrop arrives
        // in; null means it is not there yet.
        for (engine::Node* child : panels()->getChildren()) {
            if (child->getName() == "backScreen" && child->getLocalZOrder() != 100) {
                return child;
            }
        }
        return nullptr;
    }
    // Only grows during a test. Emptying it halfway would make fireworks still on the layer count
    // as new.
    std::vector<engine::RefPtr<engine::Node>> seen;
    // Seconds from now until `done` first holds (frame by frame), -1 past maxSeconds.
    double timeUntil(const std::function<bool()>& done, double maxSeconds = 8.0) {
        const double start = now();
        while (now() - start < maxSeconds) {
            // Steps before it asks, so a condition that already holds still costs one frame, and
            // the result is never 0.
            harness->step(1);
            if (done()) {
                return now() - start;
            }
        }
        return -1.0;
    }
};

TEST_F(ResultPanelTest, WinPanelTimelineBackdropStarsInputAndFireworks) {
    GameScene* g = startHeld(0);
    ASSERT_NE(g, nullptr);
    g->score = 1234;
    harness->progress().stars[kLevel - 1] = 2;
    // Switched off by hand, so that finding it on later proves the panel itself gave input back.
    GameScene::setInputEnabled(false);
    g->levelEnd().showWinPanel();
    ASSERT_NE(resultLayer(), nullptr);
    ASSERT_NE(resultPanel(), nullptr);
    // The layer starts more than a full screen height below its resting place, which is y 0 once
    // it has come in.
    EXPECT_LT(resultLayer()->getPosition().y,
              -engine::Director::getInstance()->getVisibleSize().height);

    const double backdropAt = timeUntil([&] { return backdrop(); });
    EXPECT_NEAR(backdropAt, 1.0, 2 * kFrame);
    EXPECT_EQ(backdrop()->getLocalZOrder(), 3);
    // Drops what was heard up to the backdrop, so the counts below cover only the stretch until
    // the stars.
    take("sound ");
    const double starsAt =
        timeUntil([&] { return resultPanel()->getChildByName("star1") != nullptr; });
    // Both waits are relative: with the backdrop at 1.0 the stars come about 1.2 s later, 2.2 s
    // after the call.
    EXPECT_NEAR(backdropAt + starsAt, 2.2, 2 * kFrame);
    // Two stars: both sounds start together with the left and middle pops.
    const auto sounds = take("sound ");
    EXPECT_EQ(count(sounds, "res/sound/final star 3.ogg"), 1);
    EXPECT_EQ(count(sounds, "res/sound/final star 2.ogg"), 1);
    EXPECT_EQ(count(sounds, "res/sound/final star 1.ogg"), 0);
    // The stars are already up here, yet input and resultPanelShown stay off for another 0.5 s,
    // until 2.7.
    EXPECT_FALSE(GameScene::isInputEnabled());
    EXPECT_FALSE(g->levelEnd().resultPanelShown);

    const double inputAt = timeUntil([&] { return GameScene::isInputEnabled(); });
    EXPECT_NEAR(backdropAt + starsAt + inputAt, 2.7, 2 * kFrame);
    EXPECT_TRUE(g->levelEnd().resultPanelShown);
    EXPECT_NEAR(resultLayer()->getScaleX(), 0.7f, 1e-4);
    EXPECT_NEAR(resultLayer()->getPosition().y, 0.0f, 1e-3);

    // Running time since showWinPanel, about 2.7 here. The waits in the loop are then about 0.3,
    // 0.5, 0.6 and 0.5 s. A firework that never comes adds -1 and fails its own check.
    double t = backdropAt + starsAt + inputAt;
    for (double at : {3.0, 3.5, 4.1, 4.6}) {
        SCOPED_TRACE(at);
        // The condition has a side effect: the call that sees a firework also records it, so the
        // next round waits for a different one.
        t += timeUntil([&] { return newFireworks() > 0; });
        EXPECT_NEAR(t, at, 2 * kFrame);
    }
    EXPECT_EQ(count(take("host "), "showInterstitial"), 0) << "nothing left the panel yet";
}

TEST_F(ResultPanelTest, WinButtonsLetTouchesThroughFailButtonsSwallowThem) {
    GameScene* g = startHeld(0);
    ASSERT_NE(g, nullptr);
    g->levelEnd().showWinPanel();
    ASSERT_NE(panelButton("target_home.png"), nullptr);
    ASSERT_NE(panelButton("target_next.png"), nullptr);
    EXPECT_FALSE(panelButton("target_home.png")->isSwallowTouches());
    EXPECT_FALSE(panelButton("target_next.png")->isSwallowTouches());
    EXPECT_EQ(panelButton("target_retry.png"), nullptr);

    // A second scene in the same test. The home button is looked up again because both panels have
    // one under the same name, with opposite swallow settings.
    GameScene* f = startHeld(0, 5000);
    ASSERT_NE(f, nullptr);
    f->levelEnd().showFailPanel();
    ASSERT_NE(panelButton("target_home.png"), nullptr);
    ASSERT_NE(panelButton("target_retry.png"), nullptr);
    EXPECT_TRUE(panelButton("target_home.png")->isSwallowTouches());
    EXPECT_TRUE(panelButton("target_retry.png")->isSwallowTouches());
    EXPECT_EQ(panelButton("target_next.png"), nullptr);
}

TEST_F(ResultPanelTest, EachButtonsSparkleStandsOnTheButtonsCentre) {
    struct Case {
        bool win;
        const char* left;
        const char* right;
    };
    for (const Case& c : {Case{true, "target_home.png", "target_next.png"},
                          Case{false, "target_home.png", "target_retry.png"}}) {
        SCOPED_TRACE(c.right);
        GameScene* g = c.win ? startHeld(0) : startHeld(0, 5000);
        ASSERT_NE(g, nullptr);
        if (c.win) {
            g->levelEnd().showWinPanel();
        } else {
            g->levelEnd().showFailPanel();
        }
        for (const char* name : {c.left, c.right}) {
            SCOPED_TRACE(name);
            engine::ui::Button* button = panelButton(name);
            ASSERT_NE(button, nullptr);
            const engine::Size size = button->getContentSize();
            // The middle of the button in its own coordinates, taken to world space so that it can
            // be compared with a sparkle under a different parent.
            const engine::Vec2 centre =
                button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
            // The sparkle of a button: a particle system on the button, or on the panel
            // beside it (the one nearest the button there).
            engine::Node* sparkle = nullptr;
            for (engine::Node* child : button->getChildren()) {
                if (dynamic_cast<engine::ParticleSystem*>(child)) {
                    sparkle = child;
                }
            }
            float best = 1e9f;
            // The panel is searched only when the button has no particle system of its own;
            // otherwise the empty vector skips the loop and keeps the sparkle already found.
            for (engine::Node* child :
                 sparkle ? std::vector<engine::Node*>{} : button->getParent()->getChildren()) {
                if (dynamic_cast<engine::ParticleSystem*>(child)) {
                    // A node's position is given in its parent's coordinates, so the conversion
                    // goes through the parent and not the sparkle itself.
                    const engine::Vec2 at =
                        child->getParent()->convertToWorldSpace(child->getPosition());
                    const float d = (at - centre).length();
                    if (d < best) {
                        best = d;
                        sparkle = child;
                    }
                }
            }
            ASSERT_NE(sparkle, nullptr);
            const engine::Vec2 at =
                sparkle->getParent()->convertToWorldSpace(sparkle->getPosition());
            EXPECT_NEAR(at.x, centre.x, 0.5f);
            EXPECT_NEAR(at.y, centre.y, 0.5f);
        }
    }
}

TEST_F(ResultPanelTest, FailPanelShowsWhoopsThenComesInAndGivesInputBack) {
    // Makes the level being played the newest one, the case in which failing costs the stars.
    // FailingAnOlderLevelKeepsItsStars covers the other case.
    harness->progress().unlockedLevel = kLevel;
    GameScene* g = startHeld(0, 5000);
    ASSERT_NE(g, nullptr);
    harness->progress().stars[kLevel - 1] = 2;
    GameScene::setInputEnabled(false);
    g->levelEnd().showFailPanel();
    // Checked before any frame is stepped: the stars are taken away inside the call, not at some
    // later point of the timeline.
    EXPECT_EQ(harness->progress().stars[kLevel - 1], 0) << "the newest level loses its stars";
    harness->step(1);
    EXPECT_EQ(spritesWithFrame(panels(), "whoops.png").size(), 1u);
    const double backdropAt = timeUntil([&] { return backdrop(); });
    EXPECT_NEAR(backdropAt, 1.5, 2 * kFrame);
    EXPECT_EQ(backdrop()->getLocalZOrder(), 4);
    harness->step(1);
    EXPECT_TRUE(spritesWithFrame(panels(), "whoops.png").empty()) << "gone after 1.5 s";
    const double inputAt = timeUntil([&] { return GameScene::isInputEnabled(); });
    // kFrame stands for the single step taken between the two waits, which neither of them
    // measured.
    EXPECT_NEAR(backdropAt + kFrame + inputAt, 3.2, 2 * kFrame);
    EXPECT_FALSE(g->levelEnd().resultPanelShown);
    // Far longer than the win panel needs for its stars (1.2 s after the backdrop), so late stars
    // would be caught too.
    harness->wait(2.0);
    EXPECT_EQ(resultPanel()->getChildByName("star1"), nullptr) << "the fail panel has no stars";
}

TEST_F(ResultPanelTest, EachPanelSaysWhatHappenedInItsHeading) {
    struct Case {
        bool win;
        int level;
        const char* heading;
    };
    for (const Case& c :
         {Case{true, kLevel, "Level 10 complete"}, Case{true, 137, "Level 137 complete"},
          Case{false, kLevel, "Out of moves"}}) {
        SCOPED_TRACE(c.heading);
        // Rebuilds the fixture for each case, so no panel or progress is carried over. TearDown
        // goes first because the framework has already run SetUp once, and its own final TearDown
        // then matches the last SetUp here.
        TearDown();
        SetUp();
        GameScene* g = startHeld(c.win ? 5 : 0, 5000, c.level);
        ASSERT_NE(g, nullptr);
        if (c.win) {
            g->levelEnd().showWinPanel();
        } else {
            g->levelEnd().showFailPanel();
        }
        harness->step(1);
        ASSERT_NE(resultPanel(), nullptr);
        auto* heading = dynamic_cast<engine::Label*>(resultPanel()->getChildByName("heading"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->getString(), c.heading);
        // The content size leaves out the label's own scale, so it is multiplied in. The product
        // is in the panel's coordinates, as the heading is its child, and can be compared with the
        // panel's unscaled width.
        const float width = heading->getContentSize().width * heading->getScale();
        EXPECT_LT(width, resultPanel()->getContentSize().width) << "inside the panel";
    }
}

TEST_F(ResultPanelTest, FailingAnOlderLevelKeepsItsStars) {
    // Level 10 is played while 30 is unlocked, so it is not the newest and its two stars must
    // survive the failure.
    harness->progress().unlockedLevel = 30;
    GameScene* g = startHeld(0, 5000);
    ASSERT_NE(g, nullptr);
    harness->progress().stars[kLevel - 1] = 2;
    g->levelEnd().showFailPanel();
    EXPECT_EQ(harness->progress().stars[kLevel - 1], 2);
}

// What a given star count must produce. shown[i] is whether star i + 1 ends at full size, and the
// times in `later` are seconds from the drawResultStars call, not from the sound before.
struct StarCase {
    int stars;
    std::array<bool, 3> shown;
    std::vector<std::string> atOnce; // star sounds in the same frame
    std::vector<std::pair<double, std::string>> later;
};

// Calls drawResultStars directly on a small hand-made layer, without the panel's timeline. Counts
// 0 and 7 expect the same result: no sounds, and three stars that stay at scale 0.
TEST_F(ResultPanelTest, StarsPopAndSoundForEachCount) {
    const StarCase cases[] = {
        {0, {false, false, false}, {}, {}},
        {1, {true, false, false}, {"res/sound/final star 3.ogg"}, {}},
        {2, {true, true, false}, {"res/sound/final star 3.ogg", "res/sound/final star 2.ogg"}, {}},
        {3,
         {true, true, true},
         {"res/sound/final star 1.ogg"},
         {{0.4, "res/sound/final star 3.ogg"}, {0.8, "res/sound/final star 2.ogg"}}},
        {7, {false, false, false}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        GameScene* g = startHeld(0);
        ASSERT_NE(g, nullptr);
        harness->settings().soundOn = false; // the star sounds ignore the switch
        harness->progress().stars[kLevel - 1] = c.stars;
        engine::Layer* layer = engine::Layer::create();
        engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("win_panel.png");
        ASSERT_NE(panel, nullptr);
        panel->setName("targetwinpanel");
        layer->addChild(panel);
        panels()->addChild(layer);
        take("sound ");
        const double start = now();
        g->levelEnd().drawResultStars(layer);
        // No frame has been stepped since the call, so these are the sounds started inside
        // drawResultStars itself.
        std::vector<std::string> atOnce = take("sound ");
        // Both sides are sorted because sounds of the same frame have no order that matters.
        std::sort(atOnce.begin(), atOnce.end());
        std::vector<std::string> expected = c.atOnce;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(atOnce, expected);
        for (const auto& [at, sound] : c.later) {
            std::vector<std::string> heard;
            // Stops at the first frame with a sound. The 2 s limit turns a missing sound into a
            // failed comparison with an empty list instead of an endless loop.
            while (heard.empty() && now() - start < 2.0) {
                harness->step(1);
                heard = take("sound ");
            }
            EXPECT_EQ(heard, std::vector<std::string>{sound});
            EXPECT_NEAR(now() - start, at, 2 * kFrame) << sound;
        }
        // Lets the pops finish before scales are read. With three stars the last sound is at 0.8,
        // so this reads them at about 2.1 s.
        harness->wait(1.3);
        const char* names[] = {"star1", "star2", "star3"};
        for (int i = 0; i < 3; ++i) {
            engine::Node* s = panel->getChildByName(names[i]);
            // Stars that were not earned exist as well; they are told apart by scale, not by a
            // missing node.
            ASSERT_NE(s, nullptr) << names[i];
            EXPECT_NEAR(s->getScale(), c.shown[i] ? 1.0f : 0.0f, 1e-4) << names[i];
        }
        EXPECT_TRUE(take("sound ").empty());
    }
}

TEST_F(ResultPanelTest, BoardIgnoresSwipesWhileTheWinPanelIsUp) {
    GameScene* g = startHeld(0);
    ASSERT_NE(g, nullptr);
    g->score = 1000;
    auto rows = stillRows();
    rows[7][1] = '1'; // swiping (1, 2) down would make a three on row 0
    harness->setColors(rows);
    g->levelEnd().showWinPanel();
    harness->wait(3.0);
    // Without this the test could pass for the wrong reason, with the swipe ignored because input
    // was still off. The win panel gives it back at 2.7 s, within the 3 s waited.
    ASSERT_TRUE(GameScene::isInputEnabled());
    const int below = GameScene::pieceAt(0, 2)->color;
    const int above = GameScene::pieceAt(1, 2)->color;
    harness->swipe(1, 2, sim::Direction::Down);
    harness->wait(0.5);
    EXPECT_EQ(GameScene::pieceAt(0, 2)->color, below);
    EXPECT_EQ(GameScene::pieceAt(1, 2)->color, above);
    // The touch must not even select a piece; unchanged colours alone would not show that.
    EXPECT_EQ(g->boardTouch().selected(), std::nullopt);
    EXPECT_EQ(GameScene::movesLeft(), 0);
    EXPECT_EQ(g->score, 1000);
}

// One way out of a panel: the level played, the button tapped, the scene it must reach and how
// many interstitials are requested on the way.
struct ExitCase {
    int level;
    bool win;
    const char* button;
    const char* scene;
    int interstitials;
};

// Next leads to the world map after levels 48, 96 and 192 but to the level select after 47 and 10.
// Levels 5 and 6 stand on either side of the advert limit, and home and retry obey it too.
TEST_F(ResultPanelTest, EachButtonLeadsToItsSceneAndRequestsAnAdvertFromLevelSix) {
    const ExitCase cases[] = {
        {10, true, "target_next.png", "levelselect", 1},
        {48, true, "target_next.png", "worldmap", 1},
        {96, true, "target_next.png", "worldmap", 1},
        {192, true, "target_next.png", "worldmap", 1},
        {47, true, "target_next.png", "levelselect", 1},
        {10, true, "target_home.png", "worldmap", 1},
        {5, true, "target_home.png", "worldmap", 0},
        {6, false, "target_retry.png", "levelselect", 1},
        {3, false, "target_home.png", "worldmap", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << " " << c.button);
        // As high as the highest level in the table, so that none of the cases plays a level
        // beyond the unlocked ones.
        harness->progress().unlockedLevel = 192;
        GameScene* g = startHeld(0, c.win ? 0 : 5000, c.level);
        ASSERT_NE(g, nullptr);
        if (c.win) {
            g->levelEnd().showWinPanel();
        } else {
            g->levelEnd().showFailPanel();
        }
        // Longer than both timelines: input is back at 2.7 s on the win panel and at 3.2 s on the
        // fail panel.
        harness->wait(3.3); // in and input back on
        ASSERT_TRUE(GameScene::isInputEnabled());
        // Any value but 0 would do; it makes the reset checked at the end visible.
        Utility::boardOffset = 7;
        engine::ui::Button* button = panelButton(c.button);
        ASSERT_NE(button, nullptr);
        take("host ");
        tapNode(button);
        tapNode(button); // a second tap while leaving changes nothing
        // Leaving takes time: the old scene still stands 1.6 s after the taps with no host call
        // made, and 0.2 s later the new scene is there.
        harness->wait(1.6);
        EXPECT_EQ(harness->sceneName(), "gameplay");
        EXPECT_TRUE(take("host ").empty());
        harness->wait(0.2);
        EXPECT_EQ(harness->sceneName(), c.scene);
        // An exact count, so a second tap that started another exit would show up as a second
        // request.
        EXPECT_EQ(count(take("host "), "showInterstitial"), c.interstitials);
        // Next and retry must have put boardOffset back to 0 by now; for home the value is left
        // unchecked.
        const bool clearsGap = std::string(c.button) != "target_home.png";
        if (clearsGap) {
            EXPECT_EQ(Utility::boardOffset, 0);
        }
    }
}

} // namespace
} // namespace levelend_test
