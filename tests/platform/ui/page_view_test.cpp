/*
 * Drags a finger over a three-page view and checks which page it settles on, where the pages lie
 * and when the turning event is sent. A drag moves the pages directly; lifting the finger picks
 * the page and sends the event, and the frames after that carry the pages into place. Turns asked
 * for in code take the same route without the event. Offsets run negative: page n is in view at
 * minus n times the width.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/ui/scene_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/page_view.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::PageView;
using testing_support::SceneFixture;
using testing_support::TempAssets;

constexpr float kWidth = 768;

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.png("btn.png", 100, 50);
        view = PageView::create();
        view->setTouchEnabled(true);
        view->setContentSize(Size(kWidth, 1136));
        view->setAnchorPoint(Vec2(0, 0));
        for (int i = 0; i < 3; ++i) {
            view->addPage(engine::Node::create());
        }
        // Records the index as it stands during the call, so the tests also prove that it is
        // already the new page when the event goes out.
        view->addEventListener([this](engine::Ref* sender, PageView::EventType type) {
            EXPECT_EQ(sender, view);
            EXPECT_EQ(type, PageView::EventType::TurningPage);
            events.push_back(view->getCurrentPageIndex());
        });
        fx.scene->addChild(view);
    }
    // One frame passes before each move, so the number of frames sets the speed: 60 over 4 frames
    // is 15 a frame, 150 over 30 is 5. The finger lifts where the last move left it, and no frame
    // runs afterwards.
    void drag(Vec2 from, float dx, int frames) {
        fx.loop.touchDown(from);
        for (int i = 1; i <= frames; ++i) {
            fx.loop.step();
            fx.loop.touchMove(from + Vec2(dx * float(i) / float(frames), 0));
        }
        fx.loop.touchUp(from + Vec2(dx, 0));
    }
    TempAssets assets;
    SceneFixture fx;
    PageView* view = nullptr;
    std::vector<long> events;
};

TEST_F(PageViewTest, PagesAreTheViewsSizeSideBySide) {
    ASSERT_EQ(view->getPageCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getPage(i)->getContentSize(), Size(kWidth, 1136));
        // The pages start at x 0, 768 and 1536.
        EXPECT_FLOAT_EQ(view->getPage(i)->convertToWorldSpace(Vec2()).x, kWidth * float(i));
    }
    EXPECT_EQ(view->getPage(3), nullptr);
}

TEST_F(PageViewTest, ADragTurnsByTheSwipeRuleAndSendsTheEvent) {
    struct Case {
        long from;
        float dx;
        int frames;
        long to;
    };
    // A quarter of 768 is 192, so 300 turns the page by distance and 150 does not. The flick
    // covers less than either but moves three times as fast as the slow 150.
    const Case cases[] = {
        {0, -300, 30, 1},                                     // past a quarter of the width
        {0, -150, 30, 0},                                     // short and slow: springs back
        {0, -60, 4, 1},                                       // short but quick: a flick
        {1, 300, 30, 0},  {1, -300, 30, 2}, {2, -300, 30, 2}, // no page after the last
        {0, 300, 30, 0},                                      // none before the first
    };
    for (const Case& c : cases) {
        // A time of zero puts the view on its starting page at once, without waiting for a turn.
        view->scrollToPage(c.from, 0);
        events.clear();
        drag(Vec2(400, 600), c.dx, c.frames);
        // Read before another frame runs: the page is chosen at the lift, and the pages catch up
        // later.
        EXPECT_EQ(view->getCurrentPageIndex(), c.to) << c.from << " by " << c.dx;
        // One event comes even when the view springs back, naming the page it stayed on.
        EXPECT_EQ(events, std::vector<long>{c.to}) << c.from << " by " << c.dx;
        fx.loop.advance(PageView::kReleaseTurnSeconds);
        EXPECT_FALSE(view->isTurning());
        EXPECT_FLOAT_EQ(view->getPagesOffset(), -kWidth * float(c.to)) << c.from << " by " << c.dx;
    }
}

TEST_F(PageViewTest, ThePagesFollowTheFingerDuringADrag) {
    fx.loop.touchDown(Vec2(400, 600));
    fx.loop.touchMove(Vec2(300, 600));
    EXPECT_FLOAT_EQ(view->getPagesOffset(), -100);
    // The finger is now 100 to the right of where it started, which would give an offset of 100;
    // it is held at 0.
    fx.loop.touchMove(Vec2(500, 600)); // not before the first page
    EXPECT_FLOAT_EQ(view->getPagesOffset(), 0);
    fx.loop.touchUp(Vec2(500, 600));
}

TEST_F(PageViewTest, ScrollToPageTurnsOverItsTimeWithoutTheEventAndIgnoresBadIndexes) {
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_TRUE(view->isTurning());
    // Half of the turn's 18 frames. The bounds below just ask for somewhere between the pages, so
    // the exact curve of the movement is left open.
    fx.loop.step(9);
    const float midway = view->getPagesOffset();
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -2 * kWidth);
    fx.loop.step(9); // 0.3 s
    EXPECT_FALSE(view->isTurning());
    EXPECT_FLOAT_EQ(view->getPagesOffset(), -2 * kWidth);
    EXPECT_TRUE(events.empty());

    // With three pages the last index is 2, so 3 is the first one past the end.
    for (long bad : {-1L, 3L, 100L}) {
        view->scrollToPage(bad);
        EXPECT_EQ(view->getCurrentPageIndex(), 2) << bad;
        EXPECT_FALSE(view->isTurning()) << bad;
    }
}

TEST_F(PageViewTest, ScrollToPageBeforeTheViewIsShownJumps) {
    PageView* other = PageView::create();
    other->setContentSize(Size(kWidth, 1136));
    for (int i = 0; i < 3; ++i) {
        other->addPage(engine::Node::create());
    }
    // This view is in no scene, so no frames would carry a turn along; the offset has to be right
    // straight after the call.
    other->scrollToPage(1);
    EXPECT_EQ(other->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(other->getPagesOffset(), -kWidth);
}

TEST_F(PageViewTest, ADragStartedOnAButtonTurnsThePageWithoutAClick) {
    int clicks = 0;
    engine::ui::Button* b = engine::ui::Button::create("btn.png");
    ASSERT_NE(b, nullptr);
    b->setPosition(Vec2(400, 600));
    b->addClickEventListener([&](engine::Ref*) { ++clicks; });
    view->getPage(0)->addChild(b);

    // The drag starts at the button's centre, but once it turns the page the lift no longer
    // belongs to the button.
    drag(Vec2(400, 600), -300, 30);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(events, std::vector<long>{1});

    // Returns at once, so that the button, which moves with its page, is back under (400, 600) for
    // the next touch.
    view->scrollToPage(0, 0);
    fx.loop.touchDown(Vec2(400, 600));
    fx.loop.touchMove(Vec2(395, 600)); // a wobble is still a tap
    fx.loop.touchUp(Vec2(395, 600));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
}

} // namespace
