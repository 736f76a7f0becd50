/*
 * Checks the loop that stands in for a real display and finger: how many frames a span of time
 * becomes, when a wait gives up, and which touch events its calls turn into. Frames are counted
 * through the director or a per-frame timer, and touches through a listener on the fixture's
 * scene.
 */
#include "engine_fixture.h"

namespace engine_test {
namespace {

using engine::HeadlessLoop;

using HeadlessLoopTest = EngineTest;

struct AdvanceCase {
    double interval;
    double seconds;
    std::uint64_t frames;
};

// The frame count is seconds divided by interval, rounded: 0.26 s at 0.1 s is 2.6 and runs 3
// frames, while 0.02 s at 60 fps is 1.2 and runs 1. The clock moves by whole frames, so it may end
// beside the time asked for.
TEST_F(HeadlessLoopTest, AdvanceRunsTheWholeFramesThatFitRoundedToTheNearest) {
    const std::vector<AdvanceCase> cases = {
        {1.0 / 60, 1.0, 60}, {1.0 / 60, 0.15, 9}, {1.0 / 30, 0.5, 15},
        {1.0 / 60, 0.02, 1}, {1.0 / 60, 0.0, 0},  {0.1, 0.26, 3},
    };
    for (const AdvanceCase& c : cases) {
        const std::uint64_t before = director()->getTotalFrames();
        const double t0 = director()->getTotalTime();
        HeadlessLoop loop(c.interval);
        loop.advance(c.seconds);
        EXPECT_EQ(director()->getTotalFrames() - before, c.frames)
            << c.seconds << " s at " << c.interval;
        EXPECT_NEAR(director()->getTotalTime() - t0, double(c.frames) * c.interval, 1e-6);
    }
}

TEST_F(HeadlessLoopTest, RunUntilChecksBeforeEachFrameAndGivesUpAfterTheLimit) {
    int frame = 0;
    // An interval of zero fires once per frame, which makes `frame` a frame counter.
    scene_->schedule([&](float) { ++frame; }, 0.0f, "count");
    EXPECT_TRUE(loop_.runUntil([&] { return true; }, 1.0));
    EXPECT_EQ(frame, 0) << "a condition already true runs no frame";
    EXPECT_TRUE(loop_.runUntil([&] { return frame == 7; }, 1.0));
    EXPECT_EQ(frame, 7);
    EXPECT_FALSE(loop_.runUntil([] { return false; }, 0.5));
    // Half a second at 60 fps is 30 frames, on top of the 7 already run.
    EXPECT_EQ(frame, 37);
}

// The new director counts from zero, so 3 and not 5 is expected.
TEST_F(HeadlessLoopTest, StepSurvivesADirectorReset) {
    loop_.step(2);
    engine::Director::reset();
    director()->runWithScene(engine::Scene::create());
    loop_.step(3);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
}

TEST_F(HeadlessLoopTest, SecondTouchDownEndsTheFirstWithANewId) {
    std::vector<std::string> log;
    std::vector<int> ids;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        log.push_back("began");
        ids.push_back(t->getId());
        return true;
    };
    l->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        log.push_back("ended");
        ids.push_back(t->getId());
    };
    l->onTouchCancelled = [&](engine::Touch*, engine::Event*) { log.push_back("cancelled"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene_);
    loop_.touchDown(engine::Vec2(1, 1));
    EXPECT_TRUE(loop_.isTouching());
    // Only one finger is simulated, so this first ends the held touch under its old id and then
    // begins a new one. The cancel records no id, which leaves three: the first touch's twice,
    // then the second's.
    loop_.touchDown(engine::Vec2(5, 5));
    EXPECT_EQ(loop_.touchStart(), engine::Vec2(5, 5));
    loop_.touchCancel();
    EXPECT_FALSE(loop_.isTouching());
    loop_.touchUp(engine::Vec2(5, 5)); // nothing held: nothing sent
    loop_.touchMove(engine::Vec2(6, 6));
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended", "began", "cancelled"}));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
}

} // namespace
} // namespace engine_test
