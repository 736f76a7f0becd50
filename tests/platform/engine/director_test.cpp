/*
 * Steps a director through headless frames and checks how it fits the design area to a screen,
 * changes scenes, orders the work of a frame and frees objects. Scenes and nodes of the Trace
 * types write their events to one shared log, trace(), which the tests clear before the stage they
 * want to look at and then compare line by line. Scene changes are requests that take effect on
 * the next step, so a test asks first, steps, and then looks. FadeTest sets out from a fade that
 * has been asked for but has not started. Tests that reset the director use what director()
 * returns afterwards as a fresh one.
 */
#include "engine_fixture.h"

#include "platform/engine/actions.h"
#include "platform/engine/scheduler.h"

namespace engine_test {
namespace {

using engine::Director;
using engine::ResolutionPolicy;
using engine::Scene;
using engine::Size;
using engine::Vec2;

using DirectorTest = EngineTest;

struct ResolutionCase {
    const char* what;
    Size frame;
    ResolutionPolicy policy;
    // One factor for both axes. The exact-fit case leaves it at 0, because its axes differ and the
    // test works them out from the frame size.
    float scale;
    Size visible;
    Vec2 origin;
};

TEST_F(DirectorTest, DesignResolutionGivesVisibleSizeAndOriginForEachFrame) {
    // NoBorder takes the larger of the two axis ratios and crops the rest. For 1080 x 1920 they
    // are 1.406 and 1.690, so the scale is 1.690, the visible width 1080 / 1.690 = 639 and the
    // origin (768 - 639) / 2 = 64.5. For 1536 x 2048 the width wins with 2, leaving 1024 of 1136
    // points and 56 cut off at the bottom. ShowAll takes the smaller ratio, so nothing is cropped.
    const std::vector<ResolutionCase> cases = {
        {"design-sized frame", {768, 1136}, ResolutionPolicy::NoBorder, 1.0f, {768, 1136}, {0, 0}},
        {"tall 9:16 phone crops the sides",
         {1080, 1920},
         ResolutionPolicy::NoBorder,
         1920.0f / 1136,
         {1080.0f / (1920.0f / 1136), 1136},
         {(768 - 1080.0f / (1920.0f / 1136)) / 2, 0}},
        {"3:4 tablet crops top and bottom",
         {1536, 2048},
         ResolutionPolicy::NoBorder,
         2.0f,
         {768, 1024},
         {0, 56}},
        {"2:3 phone at lower density",
         {640, 960},
         ResolutionPolicy::NoBorder,
         960.0f / 1136,
         {640.0f / (960.0f / 1136), 1136},
         {(768 - 640.0f / (960.0f / 1136)) / 2, 0}},
        {"show-all letterboxes and shows the whole design",
         {1536, 2048},
         ResolutionPolicy::ShowAll,
         2048.0f / 1136,
         {768, 1136},
         {0, 0}},
        {"exact fit stretches", {768, 768}, ResolutionPolicy::ExactFit, 0, {768, 1136}, {0, 0}},
    };
    for (const ResolutionCase& c : cases) {
        director()->getOpenGLView()->setFrameSize(c.frame);
        director()->setDesignResolutionSize(768, 1136, c.policy);
        // Here the axes are scaled apart: 768 / 768 = 1 across and 768 / 1136 = 0.676 up.
        if (c.policy == ResolutionPolicy::ExactFit) {
            EXPECT_NEAR(director()->getContentScaleX(), c.frame.width / 768, 1e-4f) << c.what;
            EXPECT_NEAR(director()->getContentScaleY(), c.frame.height / 1136, 1e-4f) << c.what;
        } else {
            EXPECT_NEAR(director()->getContentScaleX(), c.scale, 1e-4f) << c.what;
            EXPECT_NEAR(director()->getContentScaleY(), c.scale, 1e-4f) << c.what;
        }
        EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-2f) << c.what;
        EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-2f) << c.what;
        EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-2f) << c.what;
        EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-2f) << c.what;
        // The window size stays the design size however much of it is cropped; the visible size is
        // what changes.
        EXPECT_EQ(director()->getWinSize(), Size(768, 1136)) << c.what;
    }
}

TEST_F(DirectorTest, ShowAllOnAWiderFrameCentresTheWholeDesignArea) {
    director()->getOpenGLView()->setFrameSize(Size(1536, 2048));
    director()->setDesignResolutionSize(768, 1136, ResolutionPolicy::ShowAll);
    const float s = 2048.0f / 1136;
    EXPECT_NEAR(director()->getContentScaleX(), s, 1e-4f);
    const engine::Rect vp = director()->getViewportInPixels();
    EXPECT_NEAR(vp.size.height, 2048, 1e-2f);
    // At a scale of 1.803 the design is 1384.6 pixels wide, which leaves a bar of about 75.7
    // pixels on either side.
    EXPECT_NEAR(vp.origin.x, (1536 - 768 * s) / 2, 1e-2f);
}

TEST_F(DirectorTest, FramePixelsMapToDesignPointsAcrossTheCroppedViewport) {
    director()->getOpenGLView()->setFrameSize(Size(1080, 1920));
    director()->setDesignResolutionSize(768, 1136, ResolutionPolicy::NoBorder);
    const Vec2 origin = director()->getVisibleOrigin();
    const Size visible = director()->getVisibleSize();
    // Top-left pixel is the visible area's top-left; bottom-right its bottom-right.
    const Vec2 topLeft = director()->convertFramePixelToDesign(Vec2(0, 0));
    EXPECT_NEAR(topLeft.x, origin.x, 1e-2f);
    EXPECT_NEAR(topLeft.y, origin.y + visible.height, 1e-2f);
    const Vec2 bottomRight = director()->convertFramePixelToDesign(Vec2(1080, 1920));
    EXPECT_NEAR(bottomRight.x, origin.x + visible.width, 1e-2f);
    EXPECT_NEAR(bottomRight.y, origin.y, 1e-2f);
    // 540 / 1.690 is 319.5, and the origin's 64.5 brings it to 384, the middle of the design: the
    // crop is even on both sides.
    const Vec2 centre = director()->convertFramePixelToDesign(Vec2(540, 960));
    EXPECT_NEAR(centre.x, 384, 1e-2f);
    EXPECT_NEAR(centre.y, 568, 1e-2f);
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheStartOfTheNextFrame) {
    auto* a = TraceScene::create("a");
    director()->replaceScene(a);
    EXPECT_EQ(director()->getRunningScene(), scene_) << "nothing changes before the frame";
    loop_.step();
    EXPECT_EQ(director()->getRunningScene(), a);
    // The fixture's scene leaves here too but writes nothing to the log, so only a's entry shows.
    EXPECT_EQ(trace(), (std::vector<std::string>{"enter a", "entered a"}));
    trace().clear();
    auto* b = TraceScene::create("b");
    director()->replaceScene(b);
    loop_.step();
    EXPECT_EQ(director()->getRunningScene(), b);
    // Without a transition the old scene is taken down completely before the new one enters. In a
    // fade the two overlap.
    EXPECT_EQ(trace(), (std::vector<std::string>{"leaving a", "exit a", "cleanup a", "enter b",
                                                 "entered b"}));
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(DirectorTest, RunWithSceneEntersAtOnceWhenNothingRuns) {
    // Drops the fixture's running scene; runWithScene() then has nothing to replace and enters
    // without a frame being stepped.
    Director::reset();
    auto* s = TraceScene::create("first");
    director()->runWithScene(s);
    EXPECT_EQ(director()->getRunningScene(), s);
    EXPECT_TRUE(s->isRunning());
    EXPECT_EQ(trace(), (std::vector<std::string>{"enter first", "entered first"}));
}

// A fade of 0.5 s at 60 fps, asked for between frames. The test keeps both scenes
// alive to look at them after they have left.
class FadeTest : public EngineTest {
protected:
    // The old scene needs a frame of its own to become the running one before the fade is asked
    // for. Clearing the log after that leaves each test with the fade's events alone.
    void SetUp() override {
        EngineTest::SetUp();
        oldScene = TraceScene::create("old");
        director()->replaceScene(oldScene.get());
        loop_.step();
        newScene = TraceScene::create("new");
        trace().clear();
        director()->replaceScene(engine::TransitionFade::create(0.5f, newScene.get()));
    }
    // The references go first, because the base tear-down counts live objects and would still find
    // the two scenes.
    void TearDown() override {
        oldScene.reset();
        newScene.reset();
        EngineTest::TearDown();
    }
    engine::RefPtr<TraceScene> oldScene;
    engine::RefPtr<TraceScene> newScene;
};

TEST_F(FadeTest, NewSceneHearsTheEndOfItsEntryExactlyWhenTheFadeEnds) {
    EXPECT_TRUE(director()->isInTransition()) << "a fade asked for counts as running";
    // The first frame starts the fade and its dt already counts, so 0.5 s ends on frame 30. "exit
    // old" and "entered new" are held back until then.
    loop_.step();
    // Both scenes run during the fade; the old one has been told it is leaving.
    EXPECT_EQ(trace(), (std::vector<std::string>{"leaving old", "enter new"}));
    EXPECT_TRUE(oldScene->isRunning());
    EXPECT_TRUE(newScene->isRunning());
    EXPECT_NE(director()->getRunningScene(), newScene.get());
    trace().clear();
    loop_.step(28); // 29 frames = 0.483 s
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(director()->isInTransition());
    loop_.step(); // frame 30: 0.5 s
    EXPECT_EQ(trace(), (std::vector<std::string>{"exit old", "cleanup old", "entered new"}));
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), newScene.get());
    EXPECT_FALSE(oldScene->isRunning());
}

TEST_F(FadeTest, NoTouchOrKeyReachesEitherSceneWhileTheFadeRuns) {
    int touches = 0, keys = 0;
    // A listener on both scenes, so a touch or key let through to either would be counted. The
    // touch handler returns false: nothing is claimed and a later touch is offered afresh.
    for (engine::Scene* s : {static_cast<engine::Scene*>(oldScene.get()),
                             static_cast<engine::Scene*>(newScene.get())}) {
        auto* t = engine::EventListenerTouchOneByOne::create();
        t->onTouchBegan = [&](engine::Touch*, engine::Event*) {
            ++touches;
            return false;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(t, s);
        auto* k = engine::EventListenerKeyboard::create();
        k->onKeyReleased = [&](engine::KeyCode, engine::Event*) { ++keys; };
        dispatcher()->addEventListenerWithSceneGraphPriority(k, s);
    }
    loop_.touchDown(Vec2(100, 100)); // asked for, not started yet
    loop_.touchUp(Vec2(100, 100));
    // Covers the frames up to 0.483 s, the last one before the fade ends, with input after each of
    // them.
    for (int frame = 1; frame <= 29; ++frame) {
        loop_.step();
        loop_.touchDown(Vec2(100, 100));
        loop_.touchUp(Vec2(100, 100));
        loop_.keyRelease(engine::KeyCode::Back);
    }
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    // Frame 30 removes the old scene and its listeners and lets input through again, so the next
    // touch and key count once, not twice.
    loop_.step(); // the fade ends
    loop_.touchDown(Vec2(100, 100));
    loop_.keyRelease(engine::KeyCode::Back);
    EXPECT_EQ(touches, 1) << "only the new scene's listener is left";
    EXPECT_EQ(keys, 1);
}

TEST_F(FadeTest, FadeDrawsTheOldSceneThenTheNewOneUnderAVeil) {
    auto* oldMark = TraceNode::create("oldMark");
    auto* newMark = TraceNode::create("newMark");
    oldScene->addChild(oldMark);
    newScene->addChild(newMark);
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 30; ++frame) {
        trace().clear();
        loop_.step();
        for (const std::string& line : trace()) {
            // rfind() from position 0 can match only at the start of the line, so this is a prefix
            // test; substr(5) then drops "draw " and leaves the name.
            if (line.rfind("draw ", 0) == 0) {
                shown.push_back(line.substr(5));
            }
        }
    }
    // Thirty names in thirty frames, together with the checks below, mean one scene is drawn at a
    // time.
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown[0], "oldMark");
    // Index i is frame i + 1. The change falls at 0.25 s, which is frame 15, index 14; the checks
    // take the frames on either side and leave the exact middle open.
    EXPECT_EQ(shown[13], "oldMark"); // 0.233 s
    EXPECT_EQ(shown[15], "newMark"); // 0.267 s
    EXPECT_EQ(shown[29], "newMark");
}

TEST_F(FadeTest, AnotherSceneChangeDuringTheFadeEndsItFirst) {
    loop_.step(10);
    auto* third = TraceScene::create("third");
    // Asked for a third of the way into the fade, when both of its scenes are running. The next
    // frame must stop both and leave no transition behind.
    director()->replaceScene(third);
    trace().clear();
    loop_.step();
    EXPECT_EQ(director()->getRunningScene(), third);
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_FALSE(newScene->isRunning());
    EXPECT_TRUE(third->isRunning());
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(FadeTest, ResetHalfWayThroughTheFadeLeavesNothingBehind) {
    loop_.step(10);
    engine::Node* n = engine::Node::create();
    // The timer and the endless action hang on the scene that is still coming in, so the reset has
    // to clear a scene that has not finished entering.
    newScene->addChild(n);
    n->schedule([](float) {}, 0.1f, "t");
    n->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90)));
    Director::reset();
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_FALSE(newScene->isRunning());
    // The fixture's tear-down counts the live objects after draining the pool.
}

TEST_F(DirectorTest, ZeroLengthFadeEndsOnTheFrameItStarts) {
    auto* next = TraceScene::create("next");
    director()->replaceScene(engine::TransitionFade::create(0.0f, next));
    // One step has to start the fade, swap the scenes and finish it. Only the last log line is
    // compared, which shows that the end of the entry comes after the rest.
    loop_.step();
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(trace().back(), "entered next");
}

TEST_F(DirectorTest, FadeWithoutASceneIsRefused) {
    EXPECT_EQ(engine::TransitionFade::create(0.5f, nullptr), nullptr);
    // This is what a caller who passes on the refused fade would do. The null must be ignored and
    // the running scene kept.
    director()->replaceScene(nullptr);
    loop_.step();
    EXPECT_EQ(director()->getRunningScene(), scene_);
}

TEST_F(DirectorTest, FrameRunsTimersThenActionsThenDrawing) {
    auto* n = TraceNode::create("n");
    scene_->addChild(n);
    // An interval of 0 fires on the next frame, as does the call-back behind the zero delay, so
    // timer, action and drawing meet in a single step and their order can be read from the log.
    n->schedule([](float) { trace().push_back("timer"); }, 0.0f, "t");
    n->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.0f),
                                  engine::CallFunc::create([] { trace().push_back("action"); })}));
    trace().clear();
    loop_.step();
    EXPECT_EQ(trace(), (std::vector<std::string>{"timer", "action", "draw n"}));
}

TEST_F(DirectorTest, PausedDirectorStillDrawsAndStoppedOneDoesNot) {
    auto* n = TraceNode::create("n");
    scene_->addChild(n);
    director()->pause();
    trace().clear();
    loop_.step();
    EXPECT_EQ(trace(), (std::vector<std::string>{"draw n"}));
    // Resumed first, so that the missing drawing below is due to stopAnimation() and not to the
    // pause.
    director()->resume();
    director()->stopAnimation();
    trace().clear();
    loop_.step();
    EXPECT_TRUE(trace().empty());
    EXPECT_FALSE(director()->isAnimating());
    // Set going again so that the fixture tears down a director in its normal state.
    director()->startAnimation();
}

// --- autorelease -------------------------------------------------------------------------

class Counted : public engine::Node {
public:
    static Counted* create() { return engine::makeAutoreleased<Counted>(); }
    ~Counted() override { ++destroyed; }
    // Shared by all Counted objects and kept between tests, so each test sets it to 0 before
    // creating any.
    static inline int destroyed = 0;
};

TEST_F(DirectorTest, CreatedObjectIsFreedAtTheEndOfTheFrameUnlessKept) {
    Counted::destroyed = 0;
    Counted* loose = Counted::create();
    Counted* kept = Counted::create();
    Counted* child = Counted::create();
    kept->retain();
    scene_->addChild(child);
    EXPECT_EQ(loose->referenceCount(), 1u);
    // Each of the three is held once by the pool. kept has a second reference from retain() and
    // child one from its parent, so when the frame empties the pool, loose drops to 0 and the
    // other two to 1.
    EXPECT_EQ(engine::AutoreleasePool::pending(), 3u);
    loop_.step();
    EXPECT_EQ(Counted::destroyed, 1) << "only the unreferenced object goes";
    EXPECT_EQ(engine::AutoreleasePool::pending(), 0u);
    EXPECT_EQ(kept->referenceCount(), 1u);
    EXPECT_EQ(child->referenceCount(), 1u);
    // The last reference is given up outside a frame, so the object goes at once and not at the
    // next emptying of the pool.
    kept->release();
    EXPECT_EQ(Counted::destroyed, 2);
    child->removeFromParent();
    EXPECT_EQ(Counted::destroyed, 3);
}

TEST_F(DirectorTest, ObjectCreatedInsideAFrameLivesUntilThatFrameEnds) {
    Counted::destroyed = 0;
    bool aliveInFrame = false;
    scene_->scheduleOnce(
        [&](float) {
            Counted* temp = Counted::create();
            temp->setTag(5);
            aliveInFrame = temp->getTag() == 5 && Counted::destroyed == 0;
        },
        0.0f, "make");
    // The timer fires within this step and the pool is emptied at its end, so the object is alive
    // in the timer and gone when step() returns.
    loop_.step();
    EXPECT_TRUE(aliveInFrame);
    EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(DirectorTest, ResetTearsDownScenesTimersActionsAndListenersWithoutLeaks) {
    auto* a = TraceNode::create("a");
    scene_->addChild(a);
    a->schedule([](float) {}, 0.02f, "t");
    a->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.5f, Vec2(1, 0))));
    // Held by the test so that it can still be asked after the reset whether it is registered.
    engine::RefPtr<engine::EventListenerTouchOneByOne> l(
        engine::EventListenerTouchOneByOne::create());
    l->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), a);
    auto* fixed = engine::EventListenerKeyboard::create();
    dispatcher()->addEventListenerWithFixedPriority(fixed, 1);
    loop_.step(3);
    // The handler claims this touch and no touchUp() follows, so the reset comes while the
    // dispatcher is still tracking it.
    loop_.touchDown(Vec2(1, 1)); // a claimed touch in flight
    trace().clear();
    Director::reset();
    EXPECT_EQ(trace(), (std::vector<std::string>{"exit a", "cleanup a"}));
    EXPECT_FALSE(l->isRegistered());
    // A new director starts from scratch.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
    EXPECT_EQ(director()->getActionManager()->totalRunningActions(), 0u);
}

} // namespace
} // namespace engine_test
