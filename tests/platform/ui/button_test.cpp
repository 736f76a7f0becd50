/*
 * Plays touches into a running scene and checks what buttons do with them: who gets the click,
 * which picture or zoom shows, and when a touch does not count. Pictures are made on the fly with
 * known sizes, so every touch point can be worked out from a button's position and its centred
 * anchor. The fixture's loop delivers touches and runs frames, and click listeners count into the
 * test's own integers. The loading bar's test needs no scene and reads the cut of its picture
 * directly.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/ui/scene_fixture.h"

#include "platform/nodes/clipping_node.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/loading_bar.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::LoadingBar;
using engine::ui::Widget;
using testing_support::SceneFixture;
using testing_support::TempAssets;

class ButtonTest : public ::testing::Test {
protected:
    // A 100 by 50 button placed at (300, 300) covers x 250..350 and y 275..325; the touch points
    // in the tests rely on these sizes.
    void SetUp() override {
        assets.png("btn.png", 100, 50);
        assets.png("btn_down.png", 100, 50);
        assets.png("btn_off.png", 100, 50);
        assets.png("frames.png", 64, 64);
        assets.atlas("frames.plist", "frames.png", {{"world1.png", 0, 0, 60, 40}});
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frames.plist"));
    }
    // Adds the button to the scene last, so a later one lies above an earlier one. The check is an
    // EXPECT because gtest's ASSERT macros work only in functions that return void.
    Button* place(Button* b, Vec2 at, int* clicks) {
        EXPECT_NE(b, nullptr);
        b->setPosition(at);
        // The listener keeps the caller's pointer, so the counter must live for as long as the
        // button can still be touched.
        b->addClickEventListener([clicks](engine::Ref*) { ++*clicks; });
        fx.scene->addChild(b);
        return b;
    }
    // A frame runs after the press and another after the lift, as with a real finger.
    void tap(Vec2 p) {
        fx.loop.touchDown(p);
        fx.loop.step();
        fx.loop.touchUp(p);
        fx.loop.step();
    }
    // Declared before fx, so the scene is destroyed first and the assets after it.
    TempAssets assets;
    SceneFixture fx;
};

TEST_F(ButtonTest, ATapClicksTheTopButtonAndReachesTheOneBelowOnlyWithoutSwallowing) {
    struct Case {
        bool topSwallows;
        int topClicks, bottomClicks;
    };
    const Case cases[] = {{true, 1, 0}, {false, 1, 1}};
    for (const Case& c : cases) {
        int bottom = 0, top = 0;
        Button* b = place(Button::create("btn.png"), Vec2(300, 300), &bottom);
        Button* t = place(Button::create("btn.png"), Vec2(320, 300), &top); // drawn on top
        t->setSwallowTouches(c.topSwallows);
        // The buttons cover x 250..350 and 270..370, so 310 lies in the shared part and 260,
        // below, in the bottom one alone.
        tap(Vec2(310, 300)); // inside both
        EXPECT_EQ(top, c.topClicks) << "swallowing " << c.topSwallows;
        EXPECT_EQ(bottom, c.bottomClicks) << "swallowing " << c.topSwallows;
        tap(Vec2(260, 300)); // only the bottom one
        EXPECT_EQ(bottom, c.bottomClicks + 1);
        EXPECT_EQ(top, c.topClicks);
        // Both go before the next pass: they would still take its taps, and their listeners point
        // at counters that end with this one.
        b->removeFromParent();
        t->removeFromParent();
    }
}

TEST_F(ButtonTest, ATouchThatLeavesTheButtonDoesNotClick) {
    int clicks = 0;
    place(Button::create("btn.png"), Vec2(300, 300), &clicks);
    fx.loop.touchDown(Vec2(300, 300));
    // The right edge is at 350, so 500 is well outside, and what counts is where the finger lifts.
    fx.loop.touchMove(Vec2(500, 300));
    fx.loop.touchUp(Vec2(500, 300));
    EXPECT_EQ(clicks, 0);
    // Coming back inside before lifting does click.
    fx.loop.touchDown(Vec2(300, 300));
    fx.loop.touchMove(Vec2(500, 300));
    fx.loop.touchMove(Vec2(310, 305));
    fx.loop.touchUp(Vec2(310, 305));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedAndDisabledPicturesShowForTheirStates) {
    int clicks = 0;
    Button* b =
        place(Button::create("btn.png", "btn_down.png", "btn_off.png"), Vec2(300, 300), &clicks);
    // Asks for the shown renderer afresh at each call, since a change of state can bring up
    // another one.
    auto shownTexture = [&] { return b->getShownRenderer()->getTexture()->getPath(); };
    EXPECT_EQ(shownTexture(), assets.path("btn.png"));
    fx.loop.touchDown(Vec2(300, 300));
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(shownTexture(), assets.path("btn_down.png"));
    fx.loop.touchUp(Vec2(300, 300));
    EXPECT_EQ(shownTexture(), assets.path("btn.png"));
    EXPECT_EQ(clicks, 1);

    b->setEnabled(false);
    EXPECT_EQ(shownTexture(), assets.path("btn_off.png"));
    // A disabled button takes no click, so the count stays at the 1 from the press above.
    tap(Vec2(300, 300));
    EXPECT_EQ(clicks, 1);
    b->setEnabled(true);
    EXPECT_EQ(shownTexture(), assets.path("btn.png"));
}

TEST_F(ButtonTest, WithoutAPressedPictureThePressedLookIsAZoom) {
    int clicks = 0;
    // The Plist type makes the name a frame of the atlas loaded in SetUp, not an image file.
    Button* b = place(Button::create("world1.png", "", "", Widget::TextureResType::Plist),
                      Vec2(300, 300), &clicks);
    // The size is the frame's 60 by 40, not that of the 64 by 64 sheet it is cut from.
    EXPECT_EQ(b->getContentSize(), engine::Size(60, 40));
    fx.loop.touchDown(Vec2(300, 300));
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), Button::kPressedZoom);
    fx.loop.touchUp(Vec2(300, 300));
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HiddenButtonsAndButtonsInAClippedHoleAreNotTouchable) {
    int hidden = 0, clipped = 0;
    Button* h = place(Button::create("btn.png"), Vec2(300, 300), &hidden);
    h->setVisible(false);
    tap(Vec2(300, 300));
    EXPECT_EQ(hidden, 0);

    // The stencil covers x 400..500; the inverted clip shows everything else.
    engine::Sprite* stencil = engine::Sprite::create("btn.png");
    // Anchored at its corner, the stencil covers x 400..500 and y 500..550.
    stencil->setAnchorPoint(Vec2(0, 0));
    stencil->setPosition(Vec2(400, 500));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    fx.scene->addChild(clip);
    Button* c = Button::create("btn.png");
    c->setPosition(Vec2(480, 520)); // spans 430..530
    // Set up by hand because place would hang the button on the scene, and it has to be a child of
    // the clip to be clipped.
    c->addClickEventListener([&](engine::Ref*) { ++clipped; });
    clip->addChild(c);
    // Both taps are inside the button's own box; the clip alone decides between them, so a touch
    // follows what is visible.
    tap(Vec2(450, 520)); // under the stencil: hidden
    EXPECT_EQ(clipped, 0);
    tap(Vec2(520, 520)); // beside it: shown
    EXPECT_EQ(clipped, 1);
}

TEST_F(ButtonTest, ATitleSitsInTheMiddleAndZoomsWithThePress) {
    // Brings a real font in under the assets folder; copy_file throws if the system does not have
    // it.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               assets.path("title.ttf"));
    int clicks = 0;
    Button* b = place(Button::create("btn.png"), Vec2(300, 300), &clicks);
    // A font that cannot be found leaves the button without a title, not with an empty one.
    EXPECT_FALSE(b->setTitle("Play", "absent.ttf", 20));
    EXPECT_EQ(b->getTitleRenderer(), nullptr);
    ASSERT_TRUE(b->setTitle("Play", "title.ttf", 20));
    engine::Label* title = b->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Play");
    // Half of 100 by 50, in the button's own coordinates and not the scene's.
    EXPECT_EQ(title->getPosition(), Vec2(50, 25));
    fx.loop.touchDown(Vec2(300, 300));
    EXPECT_FLOAT_EQ(title->getScale(), Button::kPressedZoom);
    fx.loop.touchUp(Vec2(300, 300));
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AMissingPictureGivesNoButton) {
    EXPECT_EQ(Button::create("absent.png"), nullptr);
    // The same name is looked up among the atlas frames this time, so each kind of lookup logs its
    // own message once.
    EXPECT_EQ(Button::create("absent.png", "", "", Widget::TextureResType::Plist), nullptr);
    EXPECT_EQ(assets.linesWith("missing image 'absent.png'"), 1);
    EXPECT_EQ(assets.linesWith("missing frame 'absent.png'"), 1);
}

TEST(LoadingBarTest, ThePercentCutsThePictureFromTheChosenSide) {
    TempAssets assets;
    assets.png("bar.png", 200, 20);
    LoadingBar* bar = LoadingBar::create("bar.png", 0.0f);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), engine::Size(200, 20));
    struct Case {
        float asked, percent, shownWidth;
        LoadingBar::Direction direction;
        float rectX;
    };
    // A quarter of 200 is 50 wide. Filling from the left, the cut starts at 0; from the right it
    // starts at 200 - 50 = 150. Requests outside 0..100 are held to the nearer end.
    const Case cases[] = {
        {0, 0, 0, LoadingBar::Direction::LeftToRight, 0},
        {25, 25, 50, LoadingBar::Direction::LeftToRight, 0},
        {100, 100, 200, LoadingBar::Direction::LeftToRight, 0},
        {140, 100, 200, LoadingBar::Direction::LeftToRight, 0}, // never past full
        {-5, 0, 0, LoadingBar::Direction::LeftToRight, 0},
        {25, 25, 50, LoadingBar::Direction::RightToLeft, 150},
    };
    // One bar serves all the rows, so each also checks the change from the row before, such as
    // from full down to nothing.
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        bar->setPercent(c.asked);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << c.asked;
        const engine::Rect r = bar->getBarRenderer()->getTextureRect();
        EXPECT_FLOAT_EQ(r.size.width, c.shownWidth) << c.asked;
        EXPECT_FLOAT_EQ(r.origin.x, c.rectX) << c.asked;
        // The shown part stays put on the side it fills from.
        const engine::Rect box = bar->getBarRenderer()->getBoundingBox();
        if (c.direction == LoadingBar::Direction::LeftToRight) {
            EXPECT_FLOAT_EQ(box.minX(), 0) << c.asked;
        } else {
            // The 50 wide piece sits at 150..200, against the right end.
            EXPECT_FLOAT_EQ(box.maxX(), 200) << c.asked;
        }
    }
}

} // namespace
