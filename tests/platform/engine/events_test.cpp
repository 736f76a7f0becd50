/*
 * Drives the engine's event dispatcher with made-up touches and key presses, and checks who is
 * called, in what order and with what data. Nodes are hung under the fixture's scene and listeners
 * are bound to them, so the expected order follows from the tree, the z values and the fixed
 * priorities. Listeners from the shared helper append a line per call to one log, which a test
 * compares as a whole, so a missing, extra or misplaced call fails it. Where a handler has to
 * change the tree, the listener set or the event while it is being delivered, the test builds the
 * listener by hand.
 */
#include "engine_fixture.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine_test {
namespace {

using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::EventTouch;
using engine::KeyCode;
using engine::Node;
using engine::Touch;
using engine::Vec2;

// gtest makes a new fixture object for each test, so the log starts empty each time. Handlers
// capture `this`, so they must not be called once the fixture is gone.
class EventsTest : public EngineTest {
protected:
    // A touch listener on `node` that logs "<name> began/moved/ended/cancelled" and
    // claims the touch when `claims` is set.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims,
                                       bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The name is captured by value because the parameter is a reference that may not outlive
        // this call, while the handler runs later. The returned value decides whether the moves
        // and the end of this touch come here too.
        l->onTouchBegan = [this, name, claims](Touch*, engine::Event*) {
            log.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, engine::Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, engine::Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, engine::Event*) {
            log.push_back(name + " cancelled");
        };
        // With a null node the listener is only built, not registered; the caller then adds it
        // itself, as the fixed priority test does.
        if (node) {
            dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }

    // The pointer returned is borrowed: the parent holds the lasting reference, so the node lives
    // no longer than its place in the tree unless a test retains it.
    Node* child(Node* parent, const std::string& name, int z) {
        auto* n = TraceNode::create(name);
        parent->addChild(n, z);
        return n;
    }

    // The move between down and up lets a claiming listener log three lines, while one that
    // declines logs only its "began".
    void tap() {
        loop_.touchDown(Vec2(10, 10));
        loop_.touchMove(Vec2(20, 10));
        loop_.touchUp(Vec2(20, 10));
    }

    std::vector<std::string> log;
};

// One tree shape with the names of its listeners in the order they should be asked.
struct GraphCase {
    const char* what;
    int zA, zB, zC; // a and b are children of the scene, c a child of a
    std::vector<std::string> asked;
};

// The order asked is the drawing order reversed. A node is drawn after its children of negative z
// and before the others, and siblings go by z, then by the order they were added. In the first
// case the drawing order is a, c, b, so b, c, a are asked; in the last it is b, c, a, since c goes
// behind its parent and a is raised over b, so a, c, b are asked.
TEST_F(EventsTest, SceneGraphListenersAreAskedFromTheNodeDrawnOnTopDown) {
    const std::vector<GraphCase> cases = {
        {"later sibling on top, child above its parent", 0, 0, 0, {"b", "c", "a"}},
        {"higher z on top", 1, 0, 0, {"c", "a", "b"}},
        {"child behind its parent", 0, 0, -1, {"b", "a", "c"}},
        {"child behind parent, parent on top", 2, 0, -1, {"a", "c", "b"}},
    };
    for (const GraphCase& c : cases) {
        log.clear();
        Node* a = child(scene_, "a", c.zA);
        Node* b = child(scene_, "b", c.zB);
        Node* cc = child(a, "c", c.zC);
        // No listener claims or swallows, so the touch is offered to all three and the log holds
        // the complete order.
        listen(a, "a", false, false);
        listen(b, "b", false, false);
        listen(cc, "c", false, false);
        loop_.touchDown(Vec2(1, 1));
        loop_.touchUp(Vec2(1, 1));
        std::vector<std::string> asked;
        for (const std::string& line : log) {
            // Keeps the part before the first space, so "b began" becomes "b". Only "began" lines
            // occur here, because a listener that declined gets no end.
            asked.push_back(line.substr(0, line.find(' ')));
        }
        EXPECT_EQ(asked, c.asked) << c.what;
        // The cases share one scene. Taking out a, which carries c with it, and b keeps their
        // listeners from answering in the next case.
        a->removeFromParent();
        b->removeFromParent();
    }
}

// The order found for one touch is kept for the next only while the tree is the same.
TEST_F(EventsTest, TheOrderAskedFollowsEveryChangeOfTheTreeBetweenTouches) {
    Node* a = child(scene_, "a", 0);
    Node* b = child(scene_, "b", 0);
    // Added last at the same z, so it is drawn over b and anything hung under it is asked before
    // b. It has no listener, so its name never shows in the log.
    Node* holder = child(scene_, "holder", 0);
    listen(a, "a", false, false);
    listen(b, "b", false, false);
    // Sends one unclaimed touch and returns the names asked, clearing the log first so that each
    // call reports its own touch alone.
    auto asked = [this] {
        log.clear();
        loop_.touchDown(Vec2(1, 1));
        loop_.touchUp(Vec2(1, 1));
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.find("began") != std::string::npos) {
                out.push_back(line.substr(0, line.find(' ')));
            }
        }
        return out;
    };
    // The changes build on one another: each starts from the tree the one before it left. Raising
    // a to z 1 puts it ahead of b. Under holder its z of -1 counts only against holder and its
    // children, so the whole group stays above b and the order a, b holds.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing changed", [] {}},
        {"a raised", [a] { a->setLocalZOrder(1); }},
        {"a moved under a node above b",
         [a, holder] {
             // The extra reference keeps a alive between its two parents, after the scene has let
             // go of it and before holder takes it; the release below gives it back.
             a->retain();
             a->removeFromParentAndCleanup(false); // its listener stays
             holder->addChild(a, -1);
             a->release();
         }},
        {"b taken out", [b] { b->removeFromParent(); }},
    };
    // Matched to the changes by index, so a change added above needs its result at the same place
    // here.
    const std::vector<std::vector<std::string>> expected = {
        {"b", "a"}, {"a", "b"}, {"a", "b"}, {"a"}};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i].second();
        EXPECT_EQ(asked(), expected[i]) << changes[i].first;
    }
}

// The bottom listener would claim the touch if it were asked, so its absence from the log is the
// work of the swallowing claim above it. The move and the end then go to the claimer alone.
TEST_F(EventsTest, SwallowingClaimKeepsTheTouchFromListenersBelow) {
    Node* bottom = child(scene_, "bottom", 0);
    Node* top = child(scene_, "top", 1);
    listen(bottom, "bottom", true, false);
    listen(top, "top", true, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top moved", "top ended"}));
}

// Top claims without swallowing, so the touch goes on down: middle declines and hears nothing
// more, bottom claims as well. Each later phase then runs through the two claimers, from the top
// down.
TEST_F(EventsTest, NonSwallowingClaimLetsListenersBelowClaimToo) {
    Node* bottom = child(scene_, "bottom", 0);
    Node* middle = child(scene_, "middle", 1);
    Node* top = child(scene_, "top", 2);
    listen(bottom, "bottom", true, false);
    listen(middle, "middle", false, false); // asked, does not claim
    listen(top, "top", true, false);
    tap();
    EXPECT_EQ(log,
              (std::vector<std::string>{"top began", "middle began", "bottom began", "top moved",
                                        "bottom moved", "top ended", "bottom ended"}));
}

// Negative priorities run first in rising order, then the scene graph, then the positive ones in
// rising order: -9, -1, graph, 5, 10. They are added in another order, so the order of
// registration can't give the same result.
TEST_F(EventsTest, FixedPrioritiesComeBeforeAndAfterTheSceneGraph) {
    Node* n = child(scene_, "n", 0);
    listen(n, "graph", false, false);
    auto* late = listen(nullptr, "late", false, false);
    dispatcher()->addEventListenerWithFixedPriority(late, 5);
    auto* later = listen(nullptr, "later", false, false);
    dispatcher()->addEventListenerWithFixedPriority(later, 10);
    auto* early = listen(nullptr, "early", false, false);
    dispatcher()->addEventListenerWithFixedPriority(early, -1);
    auto* earliest = listen(nullptr, "earliest", false, false);
    dispatcher()->addEventListenerWithFixedPriority(earliest, -9);
    auto* zero = listen(nullptr, "zero", false, false);
    dispatcher()->addEventListenerWithFixedPriority(zero, 0); // refused
    // The refusal shows twice: here, and in the log below, which has no "zero began".
    EXPECT_FALSE(zero->isRegistered());
    loop_.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"earliest began", "early began", "graph began",
                                             "late began", "later began"}));
}

// b is drawn above a, so its listener hears a key first. It stops only the release of Back, which
// a therefore misses; the release of Enter is a new event and reaches both. The press is logged by
// b alone, since a's listener sets no handler for it.
TEST_F(EventsTest, StopPropagationEndsTheDeliveryOfThatEvent) {
    Node* a = child(scene_, "a", 0);
    Node* b = child(scene_, "b", 1);
    auto* keysA = EventListenerKeyboard::create();
    keysA->onKeyReleased = [this](KeyCode k, engine::Event*) {
        log.push_back(k == KeyCode::Back ? "a back" : "a other");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keysA, a);
    auto* keysB = EventListenerKeyboard::create();
    keysB->onKeyReleased = [this](KeyCode k, engine::Event* e) {
        log.push_back(k == KeyCode::Back ? "b back" : "b other");
        if (k == KeyCode::Back) {
            e->stopPropagation();
        }
    };
    keysB->onKeyPressed = [this](KeyCode, engine::Event*) { log.push_back("b pressed"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keysB, b);
    loop_.keyPress(KeyCode::Back);
    loop_.keyRelease(KeyCode::Back);
    loop_.keyRelease(KeyCode::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"b pressed", "b back", "b other", "a other"}));
}

// Events sent while the dispatcher is off are dropped, not kept for later: after it is switched
// on, the log holds one tap and one key, those of the second round.
TEST_F(EventsTest, DisabledDispatcherDeliversNothingUntilSwitchedBackOn) {
    Node* n = child(scene_, "n", 0);
    listen(n, "n", true, true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, engine::Event*) { log.push_back("key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, n);
    dispatcher()->setEnabled(false);
    tap();
    loop_.keyRelease(KeyCode::Back);
    EXPECT_TRUE(log.empty());
    dispatcher()->setEnabled(true);
    tap();
    loop_.keyRelease(KeyCode::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"n began", "n moved", "n ended", "key"}));
}

TEST_F(EventsTest, DisabledListenerIsSkippedAndOthersStillHearTheTouch) {
    Node* a = child(scene_, "a", 0);
    Node* b = child(scene_, "b", 1);
    listen(a, "a", true, false);
    auto* lb = listen(b, "b", true, true);
    // This listener sits on top and would claim and swallow the touch. Disabled, it does neither,
    // so a is asked as though b had no listener.
    lb->setEnabled(false);
    loop_.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a began"}));
}

// Three ways for a node not to run: paused, taken out of the tree, and never put into it. The
// first two are undone halfway and must be heard again; offscene stays out and stays silent.
TEST_F(EventsTest, ListenersOfPausedOrDetachedNodesAreNotCalled) {
    Node* paused = child(scene_, "paused", 0);
    Node* detached = child(scene_, "detached", 0);
    Node* offscene = TraceNode::create("offscene");
    listen(paused, "paused", true, false);
    listen(detached, "detached", true, false);
    listen(offscene, "offscene", true, false);
    paused->pause();
    detached->retain();
    detached->removeFromParentAndCleanup(false); // keeps its listener, but not running
    tap();
    EXPECT_TRUE(log.empty());
    paused->resume();
    // Added back last at the same z, so it is drawn over the paused node and is asked first.
    scene_->addChild(detached);
    detached->release();
    loop_.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"detached began", "paused began"}));
}

TEST_F(EventsTest, ListenerRemovedByAnEarlierHandlerIsNotCalled) {
    Node* a = child(scene_, "a", 0);
    Node* b = child(scene_, "b", 1);
    auto* la = listen(a, "a", false, false);
    auto* lb = EventListenerTouchOneByOne::create();
    lb->onTouchBegan = [this, la](Touch*, engine::Event*) {
        log.push_back("b began");
        // At this moment a's listener is still due for the same touch, as b declines it. The
        // removal must take effect at once, not from the next event on.
        dispatcher()->removeEventListener(la);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    loop_.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"b began"}));
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
}

// The first move reaches b, which leaves the tree, and then a. The second move and the end find
// only a, so "b ended" must not appear, and a's own claim is untouched by the removal.
TEST_F(EventsTest, HandlerRemovingItsOwnNodeStopsLaterPhasesForIt) {
    Node* a = child(scene_, "a", 0);
    Node* b = child(scene_, "b", 1);
    listen(a, "a", true, false);
    auto* lb = EventListenerTouchOneByOne::create();
    // Claims without logging, so the log starts with a's line although b is asked first.
    lb->onTouchBegan = [](Touch*, engine::Event*) { return true; };
    lb->onTouchMoved = [this, b](Touch*, engine::Event*) {
        log.push_back("b moved, leaving");
        b->removeFromParent(); // last reference: freed once the handler is done
    };
    lb->onTouchEnded = [this](Touch*, engine::Event*) { log.push_back("b ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    loop_.step(); // the pool lets go of the nodes: the parent holds the only reference
    loop_.touchDown(Vec2(1, 1));
    loop_.touchMove(Vec2(2, 1));
    loop_.touchMove(Vec2(3, 1));
    loop_.touchUp(Vec2(3, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "b moved, leaving", "a moved", "a moved",
                                             "a ended"}));
}

TEST_F(EventsTest, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
    Node* a = child(scene_, "a", 0);
    Node* b = child(scene_, "b", 1);
    auto* lb = EventListenerTouchOneByOne::create();
    lb->onTouchBegan = [this, a](Touch*, engine::Event*) {
        log.push_back("b began");
        // The count is 1 only during the first touch, when this listener is the only one. The
        // guard keeps the second touch from adding another listener for a.
        if (dispatcher()->listenerCount() == 1) {
            listen(a, "a", false, false);
        }
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    loop_.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"b began"}));
    // Ends the first touch, so the next down is a new one, for which b and then a are asked.
    loop_.touchUp(Vec2(1, 1));
    loop_.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "b began", "a began"}));
}

// The previous location is that of the event just before, not the start: the second move goes to
// (140, 95) with (110, 100) as previous. At the down both are the same point. The start stays
// (100, 100) up to the end.
TEST_F(EventsTest, TouchCarriesStartPreviousAndCurrentLocations) {
    Node* n = child(scene_, "n", 0);
    std::vector<std::pair<Vec2, Vec2>> seen; // location, previous
    Vec2 start;
    auto* l = EventListenerTouchOneByOne::create();
    // Capturing locals by reference works because the touches are all sent before this function
    // returns.
    l->onTouchBegan = [&](Touch* t, engine::Event* e) {
        seen.emplace_back(t->getLocation(), t->getPreviousLocation());
        EXPECT_EQ(e->getCurrentTarget(), n);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, engine::Event*) {
        seen.emplace_back(t->getLocation(), t->getPreviousLocation());
    };
    l->onTouchEnded = [&](Touch* t, engine::Event*) {
        seen.emplace_back(t->getLocation(), t->getPreviousLocation());
        start = t->getStartLocation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    loop_.touchDown(Vec2(100, 100));
    loop_.touchMove(Vec2(110, 100));
    loop_.touchMove(Vec2(140, 95));
    loop_.touchUp(Vec2(141, 95));
    const std::vector<std::pair<Vec2, Vec2>> want = {{{100, 100}, {100, 100}},
                                                     {{110, 100}, {100, 100}},
                                                     {{140, 95}, {110, 100}},
                                                     {{141, 95}, {140, 95}}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(start, Vec2(100, 100));
}

// The first call tells the claimer and drops the claim, so the second finds nobody to tell and the
// later move has no receiver.
TEST_F(EventsTest, CancellingTouchesTellsTheClaimersOnce) {
    Node* a = child(scene_, "a", 0);
    listen(a, "a", true, false);
    loop_.touchDown(Vec2(1, 1));
    dispatcher()->cancelAllTouches();
    dispatcher()->cancelAllTouches();
    loop_.touchMove(Vec2(5, 5)); // the claim is gone
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a cancelled"}));
}

TEST_F(EventsTest, SceneChangeCancelsTheTouchInFlight) {
    Node* a = child(scene_, "a", 0);
    listen(a, "a", true, false);
    loop_.touchDown(Vec2(1, 1));
    director()->replaceScene(engine::Scene::create());
    // Lets the loop carry out the scene change before the finger lifts. The claim must be gone by
    // then, so the up gives no "a ended".
    loop_.step();
    loop_.touchUp(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a cancelled"}));
}

// The repeated calls change nothing, even the one that asks for a fixed priority instead of the
// node's place. The count and the single "a began" both show it.
TEST_F(EventsTest, ListenerAddedTwiceIsRegisteredOnce) {
    Node* a = child(scene_, "a", 0);
    auto* l = listen(a, "a", false, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, a);
    dispatcher()->addEventListenerWithFixedPriority(l, 3);
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
    loop_.touchDown(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a began"}));
}

TEST_F(EventsTest, DispatchingFlagIsUpOnlyDuringDelivery) {
    Node* a = child(scene_, "a", 0);
    // Starts false, so the check below also proves that the handler ran.
    bool during = false;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode, engine::Event*) { during = dispatcher()->isDispatching(); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, a);
    EXPECT_FALSE(dispatcher()->isDispatching());
    loop_.keyPress(KeyCode::Space);
    EXPECT_TRUE(during);
    EXPECT_FALSE(dispatcher()->isDispatching());
}

} // namespace
} // namespace engine_test
