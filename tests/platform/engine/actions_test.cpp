// Action timing on the headless clock, frame by frame: when moves, sequences, spawns and
// repeats finish, where call-backs land, how actions started inside a frame or by input
// are clocked, and that long chains do not drift.
#include "engine_fixture.h"

#include "platform/engine/actions.h"
#include "platform/engine/scheduler.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine_test {
namespace {

using namespace engine;

// An action that records the dt of every step the manager gives it.
class StepProbe : public ActionInterval {
public:
    static StepProbe* create(float d) { return makeAutoreleased<StepProbe>(d); }
    bool init(float d) { return initWithDuration(d); }
    // Records dt before handing it to the base step, so the list also holds the step that finishes
    // the action. The base still does the timing, so isDone() works for a probe as for a plain
    // interval.
    void step(float dt) override {
        dts.push_back(dt);
        ActionInterval::step(dt);
    }
    // The copy is built from the duration alone, so it starts with an empty dts list of its own.
    StepProbe* clone() const override { return create(duration_); }
    std::vector<float> dts;
};

class ActionsTest : public EngineTest {
protected:
    // The scene keeps the node alive, so the bare pointer stays good until removeFromParent().
    // Tests that loop over cases remove their nodes at the end of a round, so that old actions do
    // not run on beside the next case.
    Node* addNode(const Vec2& position = Vec2()) {
        Node* n = Node::create();
        n->setPosition(position);
        scene_->addChild(n);
        return n;
    }
    // The director's count is unsigned; as an int it can be subtracted and compared with the int
    // lists and the -1 "not yet" markers used below.
    static int frame() { return int(director()->getTotalFrames()); }
    // A call-back that records the frame it ran on.
    static CallFunc* mark(std::vector<int>& frames) {
        // The call-back holds a reference to the caller's vector, so the vector must outlive the
        // action. That is why the tests declare it before they run the action.
        return CallFunc::create([&frames] { frames.push_back(frame()); });
    }
};

// --- when a run-between-frames action finishes ------------------------------------------

struct FinishCase {
    float duration;
    double fps;
    // The smallest whole frame f, at least 1, with f / fps >= duration. 0.32 s at 60 fps is 19.2
    // frames, so 20; 0.02 s is 1.2 frames, so 2; a zero duration still needs one step to finish,
    // so 1.
    int frame; // the frame (counted from the start) on which it finishes
};

TEST_F(ActionsTest, MoveThenCallBackFinishesOnTheFirstFrameAtOrPastItsEnd) {
    // 0.15 s at 60 fps is exactly 9 frames: float frame steps must not push it to 10,
    // and the first frame's dt must count so it is not late by one either.
    for (const FinishCase c :
         {FinishCase{0.15f, 60, 9}, FinishCase{0.32f, 60, 20}, FinishCase{0.1f, 60, 6},
          FinishCase{0.5f, 30, 15}, FinishCase{0.02f, 60, 2}, FinishCase{0.0f, 60, 1},
          FinishCase{0.8f, 120, 96}}) {
        Node* n = addNode(Vec2(10, 20));
        std::vector<int> calls;
        const int start = frame();
        n->runAction(Sequence::create({MoveTo::create(c.duration, Vec2(100, 50)), mark(calls)}));
        // A loop for each case instead of the fixture's loop_, since the cases run at 30, 60 and
        // 120 fps.
        HeadlessLoop loop(1.0 / c.fps);
        // Before the last frame the move must still be short of its goal: for 0.32 s, frame 19
        // stands at 0.3167 s and x is about 99.1, not 100. With c.frame equal to 1 this body is
        // skipped and the single step below does the whole check.
        for (int f = 1; f < c.frame; ++f) {
            loop.step();
            ASSERT_TRUE(calls.empty()) << c.duration << " s called back early, frame " << f;
            ASSERT_NE(n->getPosition(), Vec2(100, 50)) << c.duration << " s, frame " << f;
        }
        loop.step();
        EXPECT_EQ(calls, std::vector<int>{start + c.frame}) << c.duration << " s at " << c.fps;
        EXPECT_EQ(n->getPosition(), Vec2(100, 50));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // The node has no running action left here, so three further frames must leave the count
        // at one.
        loop.step(3);
        EXPECT_EQ(calls.size(), 1u) << "a call-back runs once";
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, MoveAdvancesByItsShareOfEachFrame) {
    Node* n = addNode(Vec2(0, 0));
    n->runAction(MoveBy::create(0.15f, Vec2(90, -45)));
    // 0.15 s is nine frames, so a frame's share of (90, -45) is (10, -5). On the way the sums may
    // be off by float rounding; after the ninth frame the position is compared without a
    // tolerance.
    for (int f = 1; f <= 9; ++f) {
        loop_.step();
        EXPECT_NEAR(n->getPositionX(), 10.0f * float(f), 1e-3f) << "frame " << f;
        EXPECT_NEAR(n->getPositionY(), -5.0f * float(f), 1e-3f) << "frame " << f;
    }
    EXPECT_EQ(n->getPosition(), Vec2(90, -45)) << "the end is exact";
}

struct LeafCase {
    const char* name;
    // A factory, not a ready action: created objects are autoreleased and freed at the end of a
    // frame unless something keeps them, so actions made up front for later cases would be gone by
    // the time their turn came.
    std::function<FiniteTimeAction*()> make;
    std::function<float(const Node*)> read;
    float half, end; // the value read half way (frame 6 of 12) and at the end
};

TEST_F(ActionsTest, LeafActionsAreHalfWayAtHalfTimeAndExactAtTheEnd) {
    auto x = [](const Node* n) { return n->getPositionX(); };
    auto y = [](const Node* n) { return n->getPositionY(); };
    // The node starts at the origin with scale 1, rotation 0 and opacity 255. So the scale to 3 is
    // at 2 half way, and the fade to 55 at 255 - 200 / 2 = 155. A turn to 270 degrees is the same
    // as one to -90, which is shorter, hence -45 half way. Two jumps in 0.2 s take 0.1 s each, so
    // the node is on the ground at half time. Hide has no duration and reads 0 at both looks.
    const std::vector<LeafCase> cases = {
        {"move to", [] { return MoveTo::create(0.2f, Vec2(100, 0)); }, x, 50, 100},
        {"jump to: peak at half time", [] { return JumpTo::create(0.2f, Vec2(100, 0), 9, 1); }, y,
         9, 0},
        {"two jumps: back down at half time", [] { return JumpBy::create(0.2f, Vec2(0, 0), 9, 2); },
         y, 0, 0},
        {"scale to", [] { return ScaleTo::create(0.2f, 3.0f); },
         [](const Node* n) { return n->getScaleY(); }, 2, 3},
        {"rotate to turns the short way", [] { return RotateTo::create(0.2f, 270); },
         [](const Node* n) { return n->getRotation(); }, -45, -90},
        {"fade to", [] { return FadeTo::create(0.2f, 55); },
         [](const Node* n) { return float(n->getOpacity()); }, 155, 55},
        {"hide", [] { return Hide::create(); },
         [](const Node* n) { return n->isVisible() ? 1.0f : 0.0f; }, 0, 0},
    };
    for (const LeafCase& c : cases) {
        Node* n = addNode();
        n->runAction(c.make());
        // Six of the twelve frames that 0.2 s takes at 60 fps; the second step of six below
        // completes them.
        loop_.step(6);
        EXPECT_NEAR(c.read(n), c.half, 1e-3f) << c.name;
        loop_.step(6);
        EXPECT_NEAR(c.read(n), c.end, 1e-4f) << c.name;
        n->removeFromParent();
    }
}

// --- actions started during a frame or by input -------------------------------------------

TEST_F(ActionsTest, ActionRunFromATimerIsClockedFromThatFrame) {
    Node* n = addNode();
    // Stays -1 until the timer has fired; the wait below depends on that.
    int startFrame = -1;
    std::vector<int> calls;
    n->scheduleOnce(
        [&](float) {
            // Timers run before actions within a frame, so the manager meets the new action later
            // in this same frame. That step has dt 0: the frame's time passed before the action
            // existed.
            startFrame = frame();
            n->runAction(Sequence::create({MoveBy::create(0.15f, Vec2(90, 0)), mark(calls)}));
        },
        0.05f, "later");
    ASSERT_TRUE(loop_.runUntil([&] { return startFrame >= 0; }, 1.0));
    EXPECT_EQ(n->getPositionX(), 0.0f) << "first step in its own frame has dt 0";
    loop_.step();
    EXPECT_NEAR(n->getPositionX(), 10.0f, 1e-3f);
    // One frame above and eight here make nine, which is 0.15 s counted from the frame of the
    // timer.
    loop_.step(8);
    EXPECT_EQ(calls, std::vector<int>{startFrame + 9});
}

TEST_F(ActionsTest, ActionRunFromATouchHandlerIsClockedFromTheComingFrame) {
    Node* n = addNode();
    std::vector<int> calls;
    auto* listener = EventListenerTouchOneByOne::create();
    // The handler runs inside touchDown(), between two frames. An action run there gets dt 0 in
    // the next frame, unlike one run straight from the test body, whose first frame counts in
    // full. Returning true claims the touch, so it stays open until the touchUp() at the end.
    listener->onTouchBegan = [&](Touch*, Event*) {
        n->runAction(Sequence::create({MoveBy::create(0.15f, Vec2(90, 0)), mark(calls)}));
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    loop_.step(2);
    // The number of the frame about to come, from which the action is clocked. The call-back is
    // due nine frames after it, so ten steps after the touch.
    const int touchedBefore = frame() + 1;
    loop_.touchDown(Vec2(100, 100));
    loop_.step();
    EXPECT_EQ(n->getPositionX(), 0.0f) << "the coming frame steps it with dt 0";
    loop_.step(9);
    EXPECT_EQ(calls, std::vector<int>{touchedBefore + 9});
    loop_.touchUp(Vec2(100, 100));
}

// A call-back that starts an action on a node whose actions come before, after or with
// the call-back's own node in the manager's order.
enum class Where { EarlierNode, LaterNode, SameNode };

TEST_F(ActionsTest, ActionRunFromACallBackIsSteppedOnceWithDtZeroInThatUpdate) {
    for (Where where : {Where::EarlierNode, Where::LaterNode, Where::SameNode}) {
        Node* earlier = addNode();
        Node* caller = addNode();
        Node* later = addNode();
        // The endless delays put the earlier and later nodes into the manager's order around the
        // caller, and keep them there. The target therefore has running actions already when the
        // call-back adds the probe during the update.
        earlier->runAction(RepeatForever::create(DelayTime::create(1.0f)));
        later->runAction(RepeatForever::create(DelayTime::create(1.0f)));
        Node* target = where == Where::EarlierNode ? earlier
                       : where == Where::LaterNode ? later
                                                   : caller;
        // The reference keeps the probe readable after the manager has dropped it as finished.
        // 0.05 s is three frames.
        RefPtr<StepProbe> probe = StepProbe::create(0.05f);
        int calledOn = -1;
        caller->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                                calledOn = frame();
                                                target->runAction(probe.get());
                                            })}));
        loop_.step(6);
        // The 0.1 s delay ends on the sixth frame, so the call-back must have run in the frame
        // just stepped.
        ASSERT_EQ(calledOn, frame()) << int(where);
        // A list of exactly one zero rules out both faults of changing the order during an update:
        // an empty list would mean the probe was passed over, two entries that it was stepped
        // twice.
        EXPECT_EQ(probe->dts, std::vector<float>{0.0f}) << "stepped once, " << int(where);
        // Two more frames bring the probe to 0.033 s of its 0.05 s. The third one finishes it,
        // which makes four steps with the zero one.
        loop_.step(2);
        EXPECT_FALSE(probe->isDone()) << int(where);
        loop_.step();
        EXPECT_EQ(probe->dts.size(), 4u) << int(where);
        EXPECT_TRUE(probe->isDone()) << "clocked from frame " << calledOn << ", " << int(where);
        earlier->removeFromParent();
        caller->removeFromParent();
        later->removeFromParent();
    }
}

// --- sequences, spawns, repeats ------------------------------------------------------------

struct CompositeCase {
    const char* name;
    // Takes the vector so that a case can put mark() call-backs into its action; they write to the
    // list of the round that runs it.
    std::function<FiniteTimeAction*(std::vector<int>&)> make;
    float duration;
    std::vector<int> callFrames; // frames of the call-backs, counted from the start
    // The first frame after which the node has no running action, counted like callFrames.
    int doneFrame;
};

TEST_F(ActionsTest, CompositeDurationsAndCallBackFrames) {
    const std::vector<CompositeCase> cases = {
        {"sequence of delay, move, call",
         [](std::vector<int>& f) {
             return Sequence::create(
                 {DelayTime::create(0.1f), MoveBy::create(0.2f, Vec2(1, 0)), mark(f)});
         },
         0.3f,
         {18},
         18},
        {"spawn lasts as long as its longest part",
         [](std::vector<int>&) {
             // The move ends at 0.2 s and the fade at 0.05 s, but the spawn stays on the node
             // until the scale ends at 0.5 s, frame 30.
             return Spawn::create({MoveBy::create(0.2f, Vec2(1, 0)), ScaleTo::create(0.5f, 2),
                                   FadeOut::create(0.05f)});
         },
         0.5f,
         {},
         30},
        {"call-backs inside a spawn run on their own moment",
         [](std::vector<int>& f) {
             // 0.05 s is frame 3 and 0.25 s is frame 15: the first call-back must not wait for the
             // longer branch.
             return Spawn::create({Sequence::create({DelayTime::create(0.05f), mark(f)}),
                                   Sequence::create({DelayTime::create(0.25f), mark(f)})});
         },
         0.25f,
         {3, 15},
         15},
        {"zero-length parts all run in one frame, each once",
         [](std::vector<int>& f) {
             return Sequence::create({mark(f), mark(f), DelayTime::create(0.0f), mark(f)});
         },
         0.0f,
         {1, 1, 1},
         1},
        {"leftover time carries into the next part",
         [](std::vector<int>& f) {
             // 40 parts of 0.025 s: one second, not 40 times two frames.
             std::vector<FiniteTimeAction*> parts;
             // Each part is 1.5 frames long, so every other one ends between two frames. The half
             // frame left over has to go to the next part; if it were dropped, the call-back would
             // come on frame 80 instead of 60.
             for (int i = 0; i < 40; ++i) {
                 parts.push_back(DelayTime::create(0.025f));
             }
             parts.push_back(mark(f));
             return Sequence::create(parts);
         },
         1.0f,
         {60},
         60},
        {"repeat runs its rounds back to back",
         [](std::vector<int>& f) {
             // Three frames a round, so the call-back falls on 3, 6, 9 and 12, with no idle frame
             // between one round and the next.
             return Repeat::create(Sequence::create({DelayTime::create(0.05f), mark(f)}), 4);
         },
         0.2f,
         {3, 6, 9, 12},
         12},
        {"repeat of a call-back runs every round in one frame",
         [](std::vector<int>& f) { return Repeat::create(mark(f), 3); },
         0.0f,
         {1, 1, 1},
         1},
        {"nested sequences keep one clock",
         [](std::vector<int>& f) {
             // The first part ends at 0.035 s, or 2.1 frames, so its call-back runs on frame 3.
             // The spawn starts at that moment, not at the frame, so its call-back is due at 0.045
             // s, or 2.7 frames, and lands on frame 3 too. The spawn ends at 0.07 s and the two
             // repeats at 0.14 s, 8.4 frames, hence 9.
             return Sequence::create(
                 {Sequence::create({DelayTime::create(0.035f), mark(f)}),
                  Spawn::create({DelayTime::create(0.035f),
                                 Sequence::create({DelayTime::create(0.01f), mark(f)})}),
                  Repeat::create(DelayTime::create(0.035f), 2), mark(f)});
         },
         0.14f,
         {3, 3, 9},
         9},
    };
    for (const CompositeCase& c : cases) {
        Node* n = addNode();
        std::vector<int> calls;
        FiniteTimeAction* action = c.make(calls);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_NEAR(action->getDuration(), c.duration, 1e-6f) << c.name;
        const int start = frame();
        n->runAction(action);
        int doneOn = -1;
        // Two spare frames let a late finish show up as a wrong number; an action that does not
        // end leaves doneOn at -1 and the loop still stops.
        for (int f = 1; f <= c.doneFrame + 2 && doneOn < 0; ++f) {
            loop_.step();
            if (n->getNumberOfRunningActions() == 0) {
                doneOn = f;
            }
        }
        // mark() stores absolute frame numbers, while the table counts from the start of the case.
        for (int& call : calls) {
            call -= start;
        }
        EXPECT_EQ(calls, c.callFrames) << c.name;
        EXPECT_EQ(doneOn, c.doneFrame) << c.name;
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatForeverDoesNotDriftOverAThousandRounds) {
    // A round of 0.0125 s never lines up with 1/60 s frames: round k ends at k * 0.0125 s,
    // so by frame f exactly floor(f * 4 / 3) rounds are over.
    Node* n = addNode(Vec2(5, 5));
    int rounds = 0;
    n->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.00625f, Vec2(8, 0)),
                                                         MoveBy::create(0.00625f, Vec2(-8, 0)),
                                                         CallFunc::create([&] { ++rounds; })})));
    for (int f = 1; f <= 750; ++f) {
        loop_.step();
        // Integer division gives the floor. On every third frame a round ends exactly on the
        // frame, as with round 4 at frame 3, 0.05 s, so even a small lag in the clock would show
        // there as a missing round.
        ASSERT_EQ(rounds, (f * 4) / 3) << "frame " << f;
    }
    // 750 frames are 12.5 s, and 12.5 / 0.0125 is 1000.
    EXPECT_EQ(rounds, 1000);
    EXPECT_NEAR(n->getPositionX(), 5.0f, 1e-2f) << "each round comes back";
}

TEST_F(ActionsTest, RepeatForeverOfARoundTripKeepsItsPhaseAfterAThousandRounds) {
    // The item arrows' bob: 1 s down, 1 s up, forever. Wherever the frame clock stands,
    // the arrow stands where that moment of the round puts it.
    Node* n = addNode(Vec2(0, 100));
    auto* bob = RepeatForever::create(
        Sequence::create({MoveBy::create(1.0f, Vec2(0, -10)), MoveBy::create(1.0f, Vec2(0, 10))}));
    const double start = director()->getTotalTime();
    n->runAction(bob);
    // Works the height out afresh from the director's total time, so it shares no running sum with
    // the action. If rounding puts the phase just below 2 instead of at 0, the height is still
    // about 100, since the curve meets itself there.
    auto expectedY = [&] {
        const double phase = std::fmod(director()->getTotalTime() - start, 2.0);
        return float(phase < 1.0 ? 100.0 - 10.0 * phase : 90.0 + 10.0 * (phase - 1.0));
    };
    // Stops one frame short of 2000 s, so round 1000 is still open. The first step of the loop
    // below closes it, and the remaining 44 frames follow round 1001 down to 0.733 s, a height of
    // about 92.67.
    loop_.step(60 * 2000 - 1);
    EXPECT_EQ(bob->getCompletedRounds(), 999u);
    for (int f = 0; f < 45; ++f) {
        loop_.step();
        ASSERT_NEAR(n->getPositionY(), expectedY(), 1e-4f) << "frame " << f;
    }
    EXPECT_EQ(bob->getCompletedRounds(), 1000u);
}

// --- reverse ---------------------------------------------------------------------------------

struct NodeState {
    Vec2 position;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
};

NodeState stateOf(const Node* n) {
    // The values are listed in the order of NodeState's fields, so a new or moved field has to be
    // changed in both places.
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(), n->getOpacity()};
}

struct ReverseCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

TEST_F(ActionsTest, ActionFollowedByItsReverseComesBackToWhereItStarted) {
    const std::vector<ReverseCase> cases = {
        {"move by", [] { return MoveBy::create(0.2f, Vec2(30, -12)); }},
        {"jump by", [] { return JumpBy::create(0.3f, Vec2(-20, 8), 15, 2); }},
        {"scale by", [] { return ScaleBy::create(0.1f, 2.0f, 0.5f); }},
        {"rotate by", [] { return RotateBy::create(0.25f, 135); }},
        {"fade out", [] { return FadeOut::create(0.1f); }},
        {"sequence",
         [] {
             return Sequence::create({MoveBy::create(0.1f, Vec2(4, 4)), RotateBy::create(0.1f, 30),
                                      ScaleBy::create(0.05f, 4.0f)});
         }},
        {"spawn",
         [] {
             return Spawn::create({MoveBy::create(0.2f, Vec2(-6, 2)), ScaleBy::create(0.1f, 2.0f)});
         }},
        {"eased", [] { return EaseIn::create(MoveBy::create(0.2f, Vec2(16, 0)), 2.0f); }},
        {"repeat", [] { return Repeat::create(RotateBy::create(0.05f, 10), 3); }},
    };
    for (const ReverseCase& c : cases) {
        Node* n = addNode(Vec2(50, 60));
        n->setScale(1.0f);
        const NodeState before = stateOf(n);
        FiniteTimeAction* forth = c.make();
        // The reverse is asked for before the forward action has run, so it can depend only on
        // what the action was created with.
        FiniteTimeAction* back = forth->reverse();
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_FLOAT_EQ(back->getDuration(), forth->getDuration()) << c.name;
        std::vector<NodeState> mid;
        n->runAction(
            Sequence::create({forth, CallFunc::create([&] { mid.push_back(stateOf(n)); }), back}));
        // The longest pair, the jump and its reverse, takes 0.6 s, so 2 s covers all the cases.
        loop_.advance(2.0);
        const NodeState after = stateOf(n);
        // Must stop the test on failure, because mid[0] is read next.
        ASSERT_EQ(mid.size(), 1u);
        const NodeState& m = mid[0];
        EXPECT_TRUE(m.position != before.position || m.scaleX != before.scaleX ||
                    m.rotation != before.rotation || m.opacity != before.opacity)
            << c.name << " did nothing";
        EXPECT_NEAR(after.position.x, before.position.x, 1e-3f) << c.name;
        EXPECT_NEAR(after.position.y, before.position.y, 1e-3f) << c.name;
        EXPECT_NEAR(after.scaleX, before.scaleX, 1e-5f) << c.name;
        EXPECT_NEAR(after.scaleY, before.scaleY, 1e-5f) << c.name;
        EXPECT_NEAR(after.rotation, before.rotation, 1e-3f) << c.name;
        EXPECT_EQ(after.opacity, before.opacity) << c.name;
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, ReverseOfMoveByMovesTheOtherWay) {
    Node* n = addNode(Vec2(10, 10));
    auto* move = MoveBy::create(0.1f, Vec2(12, -6));
    n->runAction(move->reverse());
    loop_.step(6);
    // (10, 10) minus (12, -6) is (-2, 16). The forward move is never run, so its reverse does not
    // rely on it.
    EXPECT_EQ(n->getPosition(), Vec2(-2, 16));
}

TEST_F(ActionsTest, AbsoluteActionsHaveNoReverse) {
    // An absolute action is given its goal but not its starting value, so there is nothing to
    // build a way back from; the null result tells the caller so.
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 10)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(
        Sequence::create({MoveBy::create(1, Vec2(1, 0)), MoveTo::create(1, Vec2())})->reverse(),
        nullptr)
        << "a sequence with a part that cannot go back cannot either";
    // The fades are the exception, each being the other's reverse. dynamic_cast of a null pointer
    // gives null, so a missing reverse fails here as well as one of the wrong type.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
}

TEST_F(ActionsTest, ReversedSpawnPlaysItsShortPartsAtTheEnd) {
    Node* n = addNode(Vec2(0, 0));
    // The spawn has finished and left the node by the time reverse() is called on it, so the test
    // holds a reference.
    RefPtr<Spawn> spawn =
        Spawn::create({MoveBy::create(0.2f, Vec2(10, 0)), ScaleBy::create(0.1f, 2.0f)});
    n->runAction(spawn.get());
    loop_.step(12);
    ASSERT_FLOAT_EQ(n->getScale(), 2.0f);
    n->runAction(spawn->reverse());
    // Going forward, the scale took the first 0.1 s and then waited. Backward, the wait has to
    // come first, so after six of twelve frames the scale is still 2 while the move is half way
    // back.
    loop_.step(6);
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f) << "the scale back waits for the last 0.1 s";
    loop_.step(6);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
    EXPECT_NEAR(n->getPositionX(), 0.0f, 1e-4f);
}

// --- clone -------------------------------------------------------------------------------------

TEST_F(ActionsTest, CloneRunsTheSameTimingOnAnotherNodeAndKeepsTheTag) {
    Node* a = addNode(Vec2(0, 0));
    Node* b = addNode(Vec2(100, 0));
    std::vector<int> calls;
    auto* seq = Sequence::create({MoveBy::create(0.1f, Vec2(0, 30)), mark(calls)});
    seq->setTag(3000);
    // Copied before either one runs. The copy's call-back writes to the same vector, so two
    // entries are expected, both from the sixth frame.
    Action* copy = seq->clone();
    EXPECT_NE(copy, seq);
    EXPECT_EQ(copy->getTag(), 3000);
    a->runAction(seq);
    b->runAction(copy);
    loop_.step(6);
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(100, 30));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], calls[1]);
}

} // namespace
} // namespace engine_test
