// Easing curves (end points, known points, the join of the in-out halves), eased actions
// frame by frame, eases driving whole sequences back and forth, and the cardinal spline.
#include "engine_fixture.h"

#include "platform/engine/actions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine_test {
namespace {

using namespace engine;

using EasingTest = EngineTest;

// One row of the curve table: make wraps an interval action in the ease under test, and points
// lists inputs with their expected results. The ends 0 and 1 are checked for every row, so they
// need no entry.
struct CurveCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    std::vector<std::pair<float, float>> points; // (t, eased t)
};

TEST_F(EasingTest, CurvesRunFromZeroToOneThroughTheirKnownPoints) {
    // Rate 2 in gives 0.5 squared = 0.25, and rate 2 out is its mirror, 1 - 0.25 = 0.75, not the
    // square root of 0.5 (about 0.707). In the in-out rows the second half mirrors the first, so
    // the values at 0.25 and 0.75 add up to 1, as in 0.125 + 0.875. Elastic and back leave the
    // range 0 to 1, so wrapped actions must cope with eased times outside it.
    const std::vector<CurveCase> cases = {
        {"in, rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, {{0.5f, 0.25f}}},
        {"in, rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, {{0.5f, 0.125f}}},
        {"out, rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, {{0.5f, 0.75f}}},
        {"in-out, rate 2",
         [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         {{0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}}},
        {"elastic in-out, period 0.3",
         [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.3f); },
         {{0.25f, -0.0078125f}, {0.4f, -0.0625f}, {0.5f, 0.5f}, {0.75f, 1.0078125f}}},
        {"back in-out",
         [](ActionInterval* a) { return EaseBackInOut::create(a); },
         {{0.25f, -0.0996818f}, {0.5f, 0.5f}, {0.75f, 1.0996818f}}},
        {"bounce in-out",
         [](ActionInterval* a) { return EaseBounceInOut::create(a); },
         {{0.1f, 0.03f}, {0.25f, 0.1171875f}, {0.5f, 0.5f}, {0.75f, 0.8828125f}}},
    };
    for (const CurveCase& c : cases) {
        // The delay is only something to wrap: ease() is called directly, without a target or
        // frames.
        ActionEase* ease = c.make(DelayTime::create(1.0f));
        ASSERT_NE(ease, nullptr) << c.name;
        EXPECT_NEAR(ease->ease(0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(ease->ease(1.0f), 1.0f, 1e-6f) << c.name;
        for (const auto& [t, expected] : c.points) {
            // Looser than the end points, because some expected values are rounded decimals.
            EXPECT_NEAR(ease->ease(t), expected, 1e-5f) << c.name << " at " << t;
        }
    }
}

TEST_F(EasingTest, InOutHalvesJoinAtTheMiddle) {
    for (float rate : {1.5f, 2.0f, 3.0f, 5.0f}) {
        EaseInOut* ease = EaseInOut::create(DelayTime::create(1.0f), rate);
        EXPECT_FLOAT_EQ(ease->ease(0.5f), 0.5f) << rate;
        // The slope at the middle equals the rate, so 0.0001 to either side moves the value by
        // about 0.0005 at rate 5, which is within the tolerance.
        EXPECT_NEAR(ease->ease(0.4999f), 0.5f, 1e-3f) << rate;
        EXPECT_NEAR(ease->ease(0.5001f), 0.5f, 1e-3f) << rate;
        EXPECT_LT(ease->ease(0.4999f), ease->ease(0.5001f)) << rate;
    }
}

TEST_F(EasingTest, EasedMoveFollowsTheCurveFrameByFrame) {
    Node* n = Node::create();
    scene_->addChild(n);
    n->runAction(EaseIn::create(MoveBy::create(1.0f, Vec2(100, 0)), 2.0f));
    for (int f = 1; f <= 60; ++f) {
        loop_.step();
        const float t = float(f) / 60.0f;
        // At frame 30 this expects 100 * 0.5 * 0.5 = 25. The assert stops at the first wrong frame
        // instead of reporting all that follow.
        ASSERT_NEAR(n->getPositionX(), 100.0f * t * t, 1e-3f) << "frame " << f;
    }
    // Exact on purpose: the last frame must land on the target without rounding error, and the
    // action must be gone in that same frame.
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EasingTest, ElasticScaleOvershootsAndEndsExactlyOnTime) {
    // The banners' pop: elastic in-out scale from 0 to 0.7 in 0.7 s.
    Node* n = Node::create();
    // ScaleTo starts from the node's current scale, so this sets the 0 the pop begins at.
    n->setScale(0.0f);
    scene_->addChild(n);
    n->runAction(EaseElasticInOut::create(ScaleTo::create(0.7f, 0.7f), 0.3f));
    float highest = 0.0f;
    // 0.7 s is 42 frames at 60 fps; the loop stops one short so that the step below is the one
    // that ends the action.
    for (int f = 1; f < 42; ++f) {
        loop_.step();
        highest = std::max(highest, n->getScale());
    }
    EXPECT_GT(highest, 0.7f) << "elastic overshoots";
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    loop_.step();
    EXPECT_FLOAT_EQ(n->getScale(), 0.7f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EasingTest, BackEaseOvershootsThroughASequencesLastPartAndSettlesExactly) {
    Node* n = Node::create();
    scene_->addChild(n);
    // The move fills the second half of the sequence. At frame 45 the curve gives about 1.0997,
    // which puts the move at (1.0997 - 0.5) / 0.5 = 1.2 of its way, near x = 120. A sequence that
    // cut its time off at 1 would never get past 100.
    n->runAction(EaseBackInOut::create(
        Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100, 0))})));
    float highest = 0.0f;
    for (int f = 1; f <= 60; ++f) {
        loop_.step();
        highest = std::max(highest, n->getPositionX());
    }
    EXPECT_GT(highest, 105.0f) << "the move overshoots";
    EXPECT_EQ(n->getPosition(), Vec2(100, 0)) << "and settles exactly";
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EasingTest, CallBackAtTheEndOfABackEasedSequenceRunsOnceWhenTheCurveFirstGetsThere) {
    // The intro's exit: back in-out over (delay, move, call-back). The eased clock passes
    // the end at about 64% of the way and then swings back: the call-back runs then, once.
    Node* n = Node::create();
    scene_->addChild(n);
    std::vector<int> calls;
    // Frames are counted from here, so the expected number does not depend on what ran before.
    const int start = int(director()->getTotalFrames());
    n->runAction(EaseBackInOut::create(Sequence::create(
        {DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100, 0)),
         CallFunc::create([&] { calls.push_back(int(director()->getTotalFrames()) - start); })})));
    loop_.step(60);
    ASSERT_EQ(calls.size(), 1u);
    // Frame 38 is at 0.633, just before the crossing near 0.639, and frame 39 is at 0.65, just
    // after it.
    EXPECT_EQ(calls[0], 39) << "back in-out first reaches 1 at 39/60";
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EasingTest, BounceSwingingBackAcrossAPartRewindsItWithoutReplayingCallBacks) {
    // Bounce in-out comes back to 0 several times early on: a part that ends at 5% of the
    // sequence is left and re-entered.
    Node* n = Node::create();
    scene_->addChild(n);
    int calls = 0;
    n->runAction(EaseBounceInOut::create(
        Sequence::create({MoveBy::create(0.05f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }),
                          MoveBy::create(0.95f, Vec2(90, 0))})));
    std::vector<float> xs;
    for (int f = 1; f <= 60; ++f) {
        loop_.step();
        xs.push_back(n->getPositionX());
    }
    // The first part ends at x = 10, so beyond 10.5 the call-back has been passed. Frame 15, with
    // an eased time of 0.1171875, is already near x = 16.4.
    const auto past = std::find_if(xs.begin(), xs.end(), [](float x) { return x > 10.5f; });
    ASSERT_NE(past, xs.end());
    // Only the first 30 frames are searched, as the dips to 0 lie in the first half of the curve.
    // Around frame 19 the curve is almost back at 0, and x with it.
    EXPECT_TRUE(std::any_of(past, xs.begin() + 30, [](float x) { return x < 2.0f; }))
        << "the first part is rewound when the curve swings back";
    // The curve passes the call-back's moment forwards again after the dip, but that must not run
    // it a second time.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Vec2(100, 0)) << "relative parts still add up exactly";
}

// --- cardinal spline ------------------------------------------------------------------------

struct SplineCase {
    const char* name;
    std::vector<Vec2> points;
    float tension;
    int frame; // of a one-second flight at 60 fps
    Vec2 expected;
};

TEST_F(EasingTest, CardinalSplinePassesThroughItsPointsWithTheTensionsCurve) {
    // Three points make two spans of half a second, so frame 30 is on the middle point and frame
    // 15 is halfway along the first span.
    const std::vector<Vec2> corner = {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100)};
    // The bulge comes from the Catmull-Rom midpoint, (-p0 + 9*p1 + 9*p2 - p3) / 16, with the first
    // point counted twice: y = (0 + 0 + 0 - 100) / 16 = -6.25 and x = (900 - 100) / 16 = 50.
    const std::vector<SplineCase> cases = {
        {"two points, half way", {Vec2(10, 20), Vec2(110, 70)}, 0.0f, 30, Vec2(60, 45)},
        {"two points, the end", {Vec2(10, 20), Vec2(110, 70)}, 0.0f, 60, Vec2(110, 70)},
        {"through the middle point", corner, 0.0f, 30, Vec2(100, 0)},
        // Catmull-Rom bends away from the turn ahead; tension 1 runs straight.
        {"catmull-rom bulge", corner, 0.0f, 15, Vec2(50, -6.25f)},
        {"taut", corner, 1.0f, 15, Vec2(50, 0)},
        {"the last point", corner, 0.0f, 60, Vec2(100, 100)},
    };
    for (const SplineCase& c : cases) {
        Node* n = Node::create();
        n->setPosition(c.points.front());
        scene_->addChild(n);
        n->runAction(CardinalSplineTo::create(1.0f, c.points, c.tension));
        loop_.step(c.frame);
        EXPECT_NEAR(n->getPositionX(), c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(n->getPositionY(), c.expected.y, 1e-3f) << c.name;
        // Some rows stop in mid-flight; removing the node keeps its action out of the next row.
        n->removeFromParent();
    }
}

TEST_F(EasingTest, ReversedSplineFliesBackToTheFirstPoint) {
    Node* n = Node::create();
    scene_->addChild(n);
    auto* there = CardinalSplineTo::create(0.5f, {Vec2(0, 0), Vec2(40, 80), Vec2(90, 10)}, 0.0f);
    // Each flight takes 30 frames with the middle point at its half, so the way back is at (40,
    // 80) on frame 45 and home on frame 60.
    n->runAction(Sequence::create({there, there->reverse()}));
    loop_.step(30);
    EXPECT_NEAR(n->getPositionX(), 90.0f, 1e-3f);
    loop_.step(15);
    EXPECT_NEAR(n->getPositionX(), 40.0f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 80.0f, 1e-3f);
    loop_.step(15);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(EasingTest, SplineWithoutPointsIsRefused) {
    // An empty list gives null instead of an action, so a caller with a computed list has to check
    // the result.
    EXPECT_EQ(CardinalSplineTo::create(1.0f, {}, 0.0f), nullptr);
}

} // namespace
} // namespace engine_test
