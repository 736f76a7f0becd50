/*
 * Checks on which frame, how often and in what order scheduled callbacks run, by stepping the
 * engine a fixed time per frame instead of waiting on a real clock. A test hangs a node in the
 * fixture's scene, attaches timers, steps a loop and compares counters or the director's frame
 * numbers. The expected frame numbers rest on the fixture's loop running 60 frames a second and on
 * the frame count starting at zero, so any step added before a timer is set shifts them.
 */
#include "engine_fixture.h"

#include "platform/engine/scheduler.h"

namespace engine_test {
namespace {

using engine::HeadlessLoop;
using engine::Node;

using SchedulerTest = EngineTest;

Node* addNode(engine::Scene* scene) {
    Node* n = Node::create();
    scene->addChild(n);
    return n;
}

struct RateCase {
    double fps;
    int frames; // one simulated second
};

TEST_F(SchedulerTest, IntervalTimerFiresOncePerElapsedIntervalAtAnyFrameRate) {
    // One second holds 1 / 0.02 = 50 intervals whatever the frame length. At 7 fps a frame spans
    // about 7.14 intervals and so makes seven or eight calls; at 120 fps many frames make none. At
    // 50 fps the fiftieth moment falls right at the last frame, where a lost rounding step would
    // give 49.
    for (const RateCase c : {RateCase{60, 60}, RateCase{30, 30}, RateCase{120, 120},
                             RateCase{50, 50}, RateCase{7, 7}}) {
        Node* n = addNode(scene_);
        int calls = 0;
        n->schedule([&](float) { ++calls; }, 0.02f, "tick");
        HeadlessLoop loop(1.0 / c.fps);
        loop.step(c.frames);
        EXPECT_EQ(calls, 50) << c.fps << " fps";
        // The callback refers to this pass's calls, so its node has to go before the next pass
        // steps the same director.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, TwoHundredthsTimerAtSixtyFpsFollowsTheCatchUpPattern) {
    Node* n = addNode(scene_);
    std::vector<int> perFrame;
    int calls = 0;
    std::vector<float> dts;
    n->schedule(
        [&](float dt) {
            ++calls;
            dts.push_back(dt);
        },
        0.02f, "tick");
    // Frame 1 is at 0.0167 s, before the first moment, so it makes no call. Frame 2, at 0.0333 s,
    // makes the one for 0.02, and frame 6, at 0.1 s, makes the one for 0.10. The pattern then
    // starts over with frame 7.
    for (int frame = 0; frame < 12; ++frame) {
        const int before = calls;
        loop_.step();
        perFrame.push_back(calls - before);
    }
    // Moments 0.02, 0.04, ... against frame times k / 60: five calls every six frames.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
    // The callback is given the timer's interval, not the 0.0167 s length of the frame that called
    // it.
    for (float dt : dts) {
        EXPECT_NEAR(dt, 0.02f, 1e-6f) << "each call stands for one interval";
    }
}

TEST_F(SchedulerTest, SlowFramesCatchUpWithSeveralCallsInOneFrame) {
    Node* n = addNode(scene_);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.02f, "tick");
    // Each frame lasts 0.1 s and so covers 0.1 / 0.02 = 5 moments, all of them made up within that
    // frame.
    HeadlessLoop slow(0.1);
    slow.step();
    EXPECT_EQ(calls, 5);
    slow.step();
    EXPECT_EQ(calls, 10);
}

// A repeat count of 2 means three calls, the first one included. The delay takes the place of the
// first interval: 0.5 s is frame 30, and each further 0.1 s adds six frames.
TEST_F(SchedulerTest, DelayThenRepeatCountGivesExactlyThatManyCallsOnTheirFrames) {
    Node* n = addNode(scene_);
    std::vector<std::uint64_t> frames;
    // First call after 0.5 s, then two more 0.1 s apart.
    n->schedule([&](float) { frames.push_back(director()->getTotalFrames()); }, 0.1f, 2, 0.5f,
                "burst");
    loop_.step(60);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{30, 36, 42}));
    EXPECT_FALSE(n->isScheduled("burst"));
}

TEST_F(SchedulerTest, OnceTimerFiresOnTheFrameItsDelayIsReachedAndThenIsGone) {
    Node* n = addNode(scene_);
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 0.02f, "once");
    loop_.step();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(n->isScheduled("once"));
    loop_.step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("once"));
    // Ten more frames would show a timer that merely started over.
    loop_.step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndBothInTheOrderScheduled) {
    auto* a = TraceNode::create("a");
    auto* b = TraceNode::create("b");
    scene_->addChild(a);
    scene_->addChild(b);
    // An interval of 0 fires once in each frame. The b node is scheduled first throughout although
    // a was added first, so the order of scheduling can be told from the order of children, which
    // the draw entries follow.
    b->schedule([](float) { trace().push_back("timer b"); }, 0.0f, "t");
    a->schedule([](float) { trace().push_back("timer a"); }, 0.0f, "t");
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->scheduleUpdate(); // twice is still once a frame
    // The trace is shared, so it is emptied to leave the events of one frame only.
    trace().clear();
    loop_.step();
    EXPECT_EQ(trace(), (std::vector<std::string>{"update b", "update a", "timer b", "timer a",
                                                 "draw a", "draw b"}));
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesTheTimer) {
    Node* n = addNode(scene_);
    std::vector<std::string> calls;
    n->schedule([&](float) { calls.push_back("old"); }, 0.0f, "k");
    n->schedule([&](float) { calls.push_back("other"); }, 0.0f, "other");
    n->schedule([&](float) { calls.push_back("new"); }, 0.0f, "k");
    loop_.step();
    // The replacement joins the end of the firing order.
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "new"}));
}

TEST_F(SchedulerTest, UnschedulingInsideACatchUpBurstStopsAtOnce) {
    Node* n = addNode(scene_);
    int calls = 0;
    n->schedule(
        [&](float) {
            // The timer removes itself while its own callback is running, and the three moments
            // still due in this frame are dropped.
            if (++calls == 2) {
                n->unschedule("tick");
            }
        },
        0.02f, "tick");
    HeadlessLoop slow(0.1); // five moments due in the first frame
    slow.step();
    EXPECT_EQ(calls, 2);
    slow.step();
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, TimerUnscheduledByAnEarlierOneInTheSameFrameDoesNotFire) {
    Node* n = addNode(scene_);
    std::vector<std::string> calls;
    n->schedule(
        [&](float) {
            calls.push_back("first");
            // In the second frame the key is already gone, and unscheduling it again does no harm.
            n->unschedule("second");
        },
        0.0f, "first");
    n->schedule([&](float) { calls.push_back("second"); }, 0.0f, "second");
    loop_.step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST_F(SchedulerTest, TimerScheduledInsideACallBackStartsCountingFromThisFrame) {
    Node* n = addNode(scene_);
    std::vector<std::uint64_t> frames;
    n->scheduleOnce(
        [&](float) {
            // Scheduled during frame 3: its 0.05 s are counted from frame 3's time.
            n->scheduleOnce([&](float) { frames.push_back(director()->getTotalFrames()); }, 0.05f,
                            "inner");
        },
        0.05f, "outer");
    loop_.step(10);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{6}));
}

TEST_F(SchedulerTest, TimerScheduledByAnInputHandlerIsClockedFromTheComingFrame) {
    Node* n = addNode(scene_);
    n->setContentSize(engine::Size(768, 1136));
    std::uint64_t fired = 0;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        n->scheduleOnce([&](float) { fired = director()->getTotalFrames(); }, 0.05f, "t");
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    loop_.step(4);
    loop_.touchDown(engine::Vec2(10, 10)); // between frame 4 and 5
    loop_.step(10);
    // Frame 5 starts its clock; frames 6, 7 and 8 add the 0.05 s.
    EXPECT_EQ(fired, 8u);

    // The same call from set-up code between frames counts the next frame in full.
    fired = 0;
    // Fourteen frames have run, so frames 15, 16 and 17 supply the 3 / 60 = 0.05 s. The touch case
    // needed one frame more.
    n->scheduleOnce([&](float) { fired = director()->getTotalFrames(); }, 0.05f, "t");
    loop_.step(10);
    EXPECT_EQ(fired, 17u);
}

TEST_F(SchedulerTest, PausedTimerKeepsItsRemainingTimeWithoutABurstOnResume) {
    Node* n = addNode(scene_);
    int calls = 0;
    std::uint64_t firedAt = 0;
    n->scheduleOnce(
        [&](float) {
            ++calls;
            firedAt = director()->getTotalFrames();
        },
        0.5f, "once");
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.1f, "ticks");
    // The ticks at 0.1 s and 0.2 s have fired, and the once timer has 0.25 s, or 15 frames, left.
    loop_.step(15); // 0.25 s
    EXPECT_EQ(ticks, 2);
    n->pause();
    loop_.step(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ticks, 2) << "a paused timer must not fire, nor save up calls";
    n->resume();
    // Only unpaused time counts, so the once timer fires at frame 15 + 120 + 15 = 150. The ticks
    // resume halfway through an interval and add the calls for 0.3, 0.4 and 0.5 s.
    loop_.step(14);
    EXPECT_EQ(calls, 0);
    loop_.step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(firedAt, 150u);
    EXPECT_EQ(ticks, 5);
}

TEST_F(SchedulerTest, DirectorPauseStopsTimersAndStoppedAnimationStopsEverything) {
    Node* n = addNode(scene_);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.0f, "tick");
    loop_.step(3);
    director()->pause();
    loop_.step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(director()->getTotalFrames(), 6u) << "a paused director still runs frames";
    director()->resume();
    // The director is resumed first, so the stopped animation alone accounts for the frame count
    // standing still at 6.
    director()->stopAnimation();
    loop_.step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(director()->getTotalFrames(), 6u);
    director()->startAnimation();
    loop_.step(3);
    EXPECT_EQ(calls, 6);
}

TEST_F(SchedulerTest, TimeScaleSpeedsTimersUp) {
    Node* n = addNode(scene_);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.02f, "tick");
    // Sixty frames are one real second but two scaled ones, and 2 / 0.02 = 100.
    director()->getScheduler()->setTimeScale(2.0f);
    loop_.step(60);
    EXPECT_EQ(calls, 100);
}

TEST_F(SchedulerTest, ScheduleWithoutCallBackOrTargetIsIgnored) {
    engine::Scheduler* s = director()->getScheduler();
    s->schedule(nullptr, scene_, 0.1f, 0, 0, false, "k");
    s->schedule([](float) {}, nullptr, 0.1f, 0, 0, false, "k");
    EXPECT_FALSE(s->isScheduled("k", scene_));
    // Running a frame matters here: a kept entry would be called now, with no function or no
    // target.
    loop_.step();
}

} // namespace
} // namespace engine_test
