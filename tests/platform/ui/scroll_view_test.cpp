/*
 * Drives a vertical scroll view through a headless 60 Hz loop and checks where its inner container
 * stands after programmed scrolls, drags, flings and taps. The fixture puts a 2700-point container
 * in a 1136-point view, so the container's y runs from -1564 (top showing) to 0 (bottom showing).
 * Tests step the loop themselves, which ties positions to exact frame counts. The last test also
 * draws the scene into a capturing renderer to read the clip rectangle.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/render/capturing_renderer.h"
#include "tests/platform/ui/scene_fixture.h"

#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::ScrollView;
using testing_support::SceneFixture;
using testing_support::TempAssets;

// Members are built before SetUp runs, so the director and scene of `fx` exist when the view is
// created.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.png("btn.png", 100, 50);
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize(Size(768, 1136));
        view->setInnerContainerSize(Size(768, 2700));
        view->setPosition(Vec2(384, 568)); // anchored at its centre: fills the screen
        fx.scene->addChild(view);
    }
    float y() const { return view->getInnerContainerPosition().y; }
    // Drags from `from` by `by` in `frames` equal moves, one frame apart, and lifts.
    void drag(Vec2 from, Vec2 by, int frames) {
        fx.loop.touchDown(from);
        for (int i = 1; i <= frames; ++i) {
            // The frame runs before the move, so none follows the last move or the lift. A test
            // that needs the frame after the lift must step for it.
            fx.loop.step();
            // With 10 frames and 300 points the moves land at 30, 60 and so on to 300. The last
            // one equals the lift's position, so lifting adds no movement.
            fx.loop.touchMove(from + by * (float(i) / float(frames)));
        }
        fx.loop.touchUp(from + by);
    }
    TempAssets assets;
    SceneFixture fx;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, ANewContainerShowsItsTop) {
    EXPECT_EQ(view->getInnerContainerSize(), Size(768, 2700));
    EXPECT_FLOAT_EQ(y(), 1136 - 2700);
}

TEST_F(ScrollViewTest, ScrollingToTheBottomTakesHalfASecondAndDecelerates) {
    view->scrollToBottom(0.5f, true);
    // ys[0] is the position before any frame, so ys[n] is the one after n frames.
    std::vector<float> ys{y()};
    for (int frame = 1; frame <= 30; ++frame) {
        fx.loop.step();
        ys.push_back(y());
        // 0.5 s is 30 frames of 1/60 s: scrolling must end in the 30th, neither earlier nor later.
        EXPECT_EQ(view->isScrolling(), frame < 30) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(ys[30], 0.0f);
    EXPECT_LT(ys[29], 0.0f);
    for (int frame = 1; frame <= 30; ++frame) {
        EXPECT_GT(ys[frame], ys[frame - 1]) << "frame " << frame;
    }
    // Decelerating: the first frame covers far more ground than the last.
    EXPECT_GT(ys[1] - ys[0], 5 * (ys[30] - ys[29]));
    // Half-way in time is well past half-way in distance.
    EXPECT_GT(ys[15], -1564.0f * 0.5f);
    // Ten more frames catch a scroll that runs on after it reports its end.
    fx.loop.step(10);
    EXPECT_FLOAT_EQ(y(), 0.0f);
}

TEST_F(ScrollViewTest, AnEvenScrollIsHalfWayAtHalfTime) {
    view->scrollToBottom(0.5f, false);
    fx.loop.step(15);
    EXPECT_NEAR(y(), -1564.0f * 0.5f, 0.5f);
    fx.loop.step(15);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    view->scrollToTop(0.0f, false); // no time: a jump
    EXPECT_FLOAT_EQ(y(), -1564.0f);
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerOnItsAxisInsideTheBounds) {
    view->setInertiaScrollEnabled(false);
    drag(Vec2(384, 400), Vec2(50, 300), 10); // the sideways part is ignored
    fx.loop.step();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.0f);
    EXPECT_NEAR(y(), -1564.0f + 300.0f, 0.01f);
    // The container stands at -1264 here; 800 down would give -2064, so the bound must hold it.
    drag(Vec2(384, 900), Vec2(0, -800), 10); // past the top: stops there
    EXPECT_FLOAT_EQ(y(), -1564.0f);
    // One drag of 900 only reaches -664; the second would reach 236 and is held at 0.
    drag(Vec2(384, 100), Vec2(0, 900), 10);
    drag(Vec2(384, 100), Vec2(0, 900), 10); // past the bottom: stops there
    EXPECT_FLOAT_EQ(y(), 0.0f);
}

TEST_F(ScrollViewTest, AFlungViewCoastsToAStopOnlyWithInertia) {
    struct Case {
        bool inertia;
        bool coasts;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        view->jumpToTop();
        view->setInertiaScrollEnabled(c.inertia);
        drag(Vec2(384, 300), Vec2(0, 300), 6); // 50 points a frame
        // Read before any frame after the lift, so whatever is gained later is coasting.
        const float released = y();
        fx.loop.step(120);
        EXPECT_EQ(y() > released + 1.0f, c.coasts) << "inertia " << c.inertia;
        EXPECT_FALSE(view->isScrolling()) << "inertia " << c.inertia;
        EXPECT_LE(y(), 0.0f);
    }
}

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonScrollsAndCancelsTheClick) {
    int clicks = 0;
    engine::ui::Button* b = engine::ui::Button::create("btn.png");
    ASSERT_NE(b, nullptr);
    b->setPosition(Vec2(384, 1700)); // shown at y 1700 - 1564 = 136
    b->addClickEventListener([&](engine::Ref*) { ++clicks; });
    view->addToContainer(b, 1);
    view->setInertiaScrollEnabled(false);

    // The button moves up 40 with the finger and stays under it, so the lift happens over the
    // button. The click must be cancelled by the scroll, not by leaving the button.
    drag(Vec2(384, 136), Vec2(0, 40), 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(y(), -1564.0f + 40.0f, 0.01f); // the whole movement, none lost
    EXPECT_FALSE(b->isHighlighted());

    fx.loop.touchDown(Vec2(384, 176)); // a plain tap on the button
    fx.loop.step();
    fx.loop.touchUp(Vec2(384, 176));
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(y(), -1524.0f, 0.01f);
}

TEST_F(ScrollViewTest, ContentScrolledOutOfTheViewIsClippedAndUntouchable) {
    view->setContentSize(Size(400, 300));
    view->setInnerContainerSize(Size(400, 900));
    view->setPosition(Vec2(300, 400)); // the view spans 100..500 x 250..550
    int clicks = 0;
    engine::ui::Button* b = engine::ui::Button::create("btn.png");
    b->setPosition(Vec2(200, 100)); // near the container's bottom: out of the view
    b->addClickEventListener([&](engine::Ref*) { ++clicks; });
    view->addToContainer(b);
    // (50, 25) is the middle of the 100 x 50 image in the button's own coordinates.
    engine::Vec2 world = b->convertToWorldSpace(Vec2(50, 25));
    EXPECT_LT(world.y, 250.0f);
    fx.loop.touchDown(world);
    fx.loop.touchUp(world);
    EXPECT_EQ(clicks, 0);

    testing_support::CapturingRenderer r;
    r.begin();
    fx.scene->visit(r, engine::DrawContext{});
    r.endFrame();
    // The button is still drawn although it is out of view; the scissor is what hides it.
    ASSERT_EQ(r.drawn.size(), 1u);
    ASSERT_TRUE(r.drawn[0].scissor.has_value());
    EXPECT_EQ(*r.drawn[0].scissor, engine::Rect(100, 250, 400, 300));
}

} // namespace
