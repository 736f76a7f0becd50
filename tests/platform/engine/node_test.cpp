/*
 * Pins down how nodes behave as a tree: draw order, transforms, life-cycle calls, and the timers,
 * actions and listeners tied to them. Pure geometry and ordering tests build loose nodes and query
 * them directly, while the rest add nodes to the running scene, step frames and read the shared
 * trace or counters. Ownership matters throughout: created nodes are autoreleased and a frame
 * empties the pool, so a node without a parent must be retained to outlive a step. The last group
 * removes nodes from inside their own callbacks, while the tree or the timers are being walked.
 */
#include "engine_fixture.h"

#include "platform/engine/actions.h"
#include "platform/engine/scheduler.h"

#include <cmath>

namespace engine_test {
namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

using NodeTest = EngineTest;

std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) {
        out.push_back(n->getName());
    }
    return out;
}

// Rotation goes through floating-point sines and cosines, so points are compared within a
// thousandth instead of exactly.
void expectNear(const Vec2& got, const Vec2& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

struct OrderCase {
    const char* what;
    std::vector<int> zInArrivalOrder; // children a, b, c, ... added in this order
    std::vector<std::string> drawOrder;
};

// In the mixed case a to e have z 5, -3, 5, 0, -3. The two at -3 come first in arrival order, b
// then e, followed by d at 0 and then a and c at 5.
TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    const std::vector<OrderCase> cases = {
        {"equal z keeps arrival", {0, 0, 0}, {"a", "b", "c"}},
        {"lower z first", {2, 1, 0}, {"c", "b", "a"}},
        {"negative z before zero", {0, -1, 0, -1}, {"b", "d", "a", "c"}},
        {"mixed", {5, -3, 5, 0, -3}, {"b", "e", "d", "a", "c"}},
    };
    for (const OrderCase& c : cases) {
        Node* parent = Node::create();
        for (std::size_t i = 0; i < c.zInArrivalOrder.size(); ++i) {
            parent->addChild(TraceNode::create(std::string(1, char('a' + i))),
                             c.zInArrivalOrder[i]);
        }
        EXPECT_EQ(names(parent->childrenInDrawOrder()), c.drawOrder) << c.what;
    }
}

TEST_F(NodeTest, ChangedZReordersAndGoesAfterSiblingsAlreadyAtThatZ) {
    Node* parent = Node::create();
    auto* a = TraceNode::create("a");
    auto* b = TraceNode::create("b");
    auto* c = TraceNode::create("c");
    parent->addChild(a, 1);
    parent->addChild(b, 1);
    parent->addChild(c, 0);
    EXPECT_EQ(names(parent->childrenInDrawOrder()), (std::vector<std::string>{"c", "a", "b"}));
    c->setLocalZOrder(1); // now behind a and b in arrival terms
    EXPECT_EQ(names(parent->childrenInDrawOrder()), (std::vector<std::string>{"a", "b", "c"}));
    // The z values are now a -1, b 1, c 1. Moving b to 2 below leaves c alone at 1, so the order
    // becomes a, c, b.
    a->setLocalZOrder(-1);
    EXPECT_EQ(names(parent->childrenInDrawOrder()), (std::vector<std::string>{"a", "b", "c"}));
    b->setLocalZOrder(2);
    EXPECT_EQ(names(parent->childrenInDrawOrder()), (std::vector<std::string>{"a", "c", "b"}));
    // getChildren stays in arrival order.
    EXPECT_EQ(names(parent->getChildren()), (std::vector<std::string>{"a", "b", "c"}));
}

// front is added before front2 but has the higher z, so it is drawn later. Hiding a node also
// hides its subtree: underHidden is visible itself and still not drawn.
TEST_F(NodeTest, VisitDrawsNegativeZChildrenBeforeTheParentAndTheRestAfter) {
    auto* root = TraceNode::create("root");
    auto* back = TraceNode::create("back");
    auto* front = TraceNode::create("front");
    auto* front2 = TraceNode::create("front2");
    auto* hidden = TraceNode::create("hidden");
    auto* underHidden = TraceNode::create("underHidden");
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(front2, 0);
    root->addChild(hidden, 3);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    scene_->addChild(root);
    // Adding the nodes to the running scene has logged their enter lines, which would otherwise
    // come before the draw lines.
    trace().clear();
    loop_.step();
    EXPECT_EQ(trace(),
              (std::vector<std::string>{"draw back", "draw root", "draw front2", "draw front"}));
}

TEST_F(NodeTest, OpacityReachesChildrenOnlyWhenCascading) {
    auto* parent = TraceNode::create("p");
    auto* child = TraceNode::create("c");
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    scene_->addChild(parent);
    // lastOpacity is written only while drawing, so a frame has to run before each check.
    loop_.step();
    EXPECT_EQ(parent->lastOpacity, 128);
    EXPECT_EQ(child->lastOpacity, 128) << "without cascading a child keeps its own opacity";
    parent->setCascadeOpacityEnabled(true);
    loop_.step();
    EXPECT_EQ(child->lastOpacity, 64) << "cascaded: 128 * 128 / 255";
}

TEST_F(NodeTest, TagsAndNamesFindAndRemoveChildren) {
    Node* parent = Node::create();
    auto* a = TraceNode::create("a");
    auto* b = TraceNode::create("b");
    parent->addChild(a, 0, 7);
    // Adding a child under a name renames it: this node was created as "b" and answers to "board"
    // from here on.
    parent->addChild(b, 0, "board");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("board"), b);
    EXPECT_EQ(b->getName(), "board");
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("a-missing"), nullptr);
    parent->removeChildByTag(7);
    // The pool still holds the removed node, so it can be asked for its parent.
    EXPECT_EQ(a->getParent(), nullptr);
    parent->removeChildByName("board");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Refused additions leave the tree as it was, a above b above c. Accepting the cycle would make
// any walk down or up the tree endless.
TEST_F(NodeTest, AddingANodeThatHasAParentOrIsAnAncestorIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    c->addChild(a); // cycle
    a->addChild(c); // c already has a parent
    b->addChild(b); // itself
    a->addChild(nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(c->getParent(), b);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(b->getChildrenCount(), 1u);
}

struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 local, parentPoint; // local point and where it lands in the parent
};

// Positive rotation is clockwise with y pointing up, so (1, 0) turned by 90 lands on (0, -1). The
// anchor is subtracted before scaling: in the scale case (100, 50) less (50, 25) is (50, 25), and
// times 2 and 3 this gives (100, 75).
TEST_F(NodeTest, NodeToParentTransformPlacesLocalPoints) {
    const std::vector<TransformCase> cases = {
        {"plain position", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {0, 0}, {10, 20}},
        {"centre anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {50, 25}, {10, 20}},
        {"anchor ignored", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {0, 0}, {10, 20}},
        {"scale about anchor",
         {0, 0},
         {0.5f, 0.5f},
         {100, 50},
         2,
         3,
         0,
         false,
         {100, 50},
         {100, 75}},
        {"90 degrees clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"90 clockwise about anchor",
         {5, 5},
         {0.5f, 0.5f},
         {10, 10},
         1,
         1,
         90,
         false,
         {10, 5},
         {5, 0}},
        {"180 with scale", {0, 0}, {0, 0}, {10, 10}, 2, 1, 180, false, {1, 1}, {-2, -1}},
    };
    for (const TransformCase& c : cases) {
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        // When the anchor is ignored, the position places the local origin, although the anchor
        // point itself is still set.
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setPosition(c.position);
        expectNear(n->getNodeToParentTransform().apply(c.local), c.parentPoint, c.what);
        // The inverse must bring the same point back. That needs both scales to be non-zero, as
        // they are in all the cases.
        expectNear(n->getParentToNodeTransform().apply(c.parentPoint), c.local, c.what);
    }
}

TEST_F(NodeTest, WorldTransformsComposeParentsAndInvert) {
    Node* outer = Node::create();
    outer->setPosition(100, 200);
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    Node* leaf = Node::create();
    leaf->setPosition(5, 0);
    inner->addChild(leaf);
    // leaf origin: (5,0) rotated 90 cw -> (0,-5), + (10,0) -> (10,-5), *2 -> (20,-10) + outer.
    expectNear(leaf->convertToWorldSpace(Vec2(0, 0)), Vec2(120, 190), "leaf origin");
    // The way back undoes the steps in reverse: take off outer's position, halve, take off (10,
    // 0), turn back by 90 degrees and take off (5, 0).
    expectNear(leaf->convertToNodeSpace(Vec2(120, 190)), Vec2(0, 0), "back to leaf");
    // Moving the parent moves the child's world position (no stale cache).
    outer->setPosition(0, 0);
    expectNear(leaf->convertToWorldSpace(Vec2(0, 0)), Vec2(20, -10), "after moving parent");
}

TEST_F(NodeTest, BoundingBoxCoversTheTransformedContent) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    // The anchor is the centre, so the left edge is 100 - 40/2 = 80 and the bottom edge 100 - 20/2
    // = 90.
    Rect box = n->getBoundingBox();
    EXPECT_EQ(box, Rect(80, 90, 40, 20));
    n->setRotation(90);
    // The box stays parallel to the parent's axes. A quarter turn about the centre swaps the sides
    // to 20 by 40, which moves the corner to (90, 80).
    box = n->getBoundingBox();
    EXPECT_NEAR(box.minX(), 90, 1e-3);
    EXPECT_NEAR(box.minY(), 80, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    n->setRotation(0);
    // Half scale shrinks the box to 20 by 10 around the same centre, so its corner is at (90, 95).
    n->setScale(0.5f);
    EXPECT_EQ(n->getBoundingBox(), Rect(90, 95, 20, 10));
}

TEST_F(NodeTest, HitTestUsesTheContentRectangleInWorldCoordinates) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    Node* n = Node::create();
    n->setContentSize(Size(50, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(n);
    // n sits at the parent's origin with its anchor in the middle, so it covers 75 to 125 on both
    // axes in world coordinates. The two hits lie inside that square and the two misses one unit
    // outside it.
    EXPECT_TRUE(n->hitTestWorld(Vec2(100, 100)));
    EXPECT_TRUE(n->hitTestWorld(Vec2(76, 124)));
    EXPECT_FALSE(n->hitTestWorld(Vec2(74, 100)));
    EXPECT_FALSE(n->hitTestWorld(Vec2(100, 126)));
}

TEST_F(NodeTest, NormalizedPositionIsResolvedAgainstTheParentSize) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* early = Node::create();
    // With no parent there is no size to multiply by, so the fraction has to be kept until
    // addChild. There 0.5 of 200 and 0.25 of 100 give (100, 25).
    early->setNormalizedPosition(Vec2(0.5f, 0.25f)); // before it has a parent
    parent->addChild(early);
    EXPECT_EQ(early->getPosition(), Vec2(100, 25));
    Node* late = Node::create();
    parent->addChild(late);
    late->setNormalizedPosition(Vec2(1, 1));
    EXPECT_EQ(late->getPosition(), Vec2(200, 100));
}

TEST_F(NodeTest, LayersAndScenesFillTheDesignSizeWithTheirOriginAtThePosition) {
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(768, 1136));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // With the anchor ignored, the position is where the lower left corner goes, so the box starts
    // at exactly (10, 10).
    layer->setPosition(10, 10);
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 10, 768, 1136));
    EXPECT_EQ(scene_->getContentSize(), Size(768, 1136));
}

TEST_F(NodeTest, ColourLayerDrawsOneSolidQuadOfItsSize) {
    auto* layer = engine::LayerColor::create(engine::Color4B{255, 0, 0, 128}, 100, 50);
    ASSERT_NE(layer, nullptr);
    // The alpha of the colour becomes the layer's opacity.
    EXPECT_EQ(layer->getOpacity(), 128);
    scene_->addChild(layer);
    loop_.step();
    ASSERT_EQ(renderer_.lastFrameBatches().size(), 1u);
    EXPECT_EQ(renderer_.lastFrameBatches()[0].quads, 1u);
    EXPECT_EQ(renderer_.lastFrameBatches()[0].texture, nullptr);
    layer->setVisible(false);
    loop_.step();
    EXPECT_TRUE(renderer_.lastFrameBatches().empty());
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeAndSetTheRunningState) {
    auto* a = TraceNode::create("a");
    auto* b = TraceNode::create("b");
    a->addChild(b);
    EXPECT_FALSE(a->isRunning());
    // The first pass runs down the tree, parent before child. The "entered" pass starts only when
    // the whole subtree has been entered.
    scene_->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // Joining a scene whose entry transition has finished also hears of it.
    EXPECT_EQ(trace(), (std::vector<std::string>{"enter a", "enter b", "entered a", "entered b"}));
    trace().clear();
    a->retain();
    // Without cleanup the nodes only exit: a "cleanup" line here would fail the comparison below.
    a->removeFromParentAndCleanup(false);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(trace(), (std::vector<std::string>{"exit a", "exit b"}));
    a->release();
}

TEST_F(NodeTest, RemovalWithCleanupStopsTimersActionsAndListenersOfTheSubtree) {
    auto* parent = TraceNode::create("p");
    auto* child = TraceNode::create("c");
    parent->addChild(child);
    scene_->addChild(parent);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, 0.0f, "tick");
    child->runAction(engine::DelayTime::create(5.0f));
    // Holds a reference of the test's own, so the listener can still be asked whether it is
    // registered after the dispatcher has dropped it.
    engine::RefPtr<engine::EventListenerKeyboard> listener(engine::EventListenerKeyboard::create());
    listener->onKeyPressed = [&](engine::KeyCode, engine::Event*) { ++calls; };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), child);
    loop_.step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);

    parent->retain();
    // The node removed is the parent, while the timer, the action and the listener belong to its
    // child, so cleanup has to go down the subtree.
    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);

    scene_->addChild(parent); // coming back does not bring them back
    loop_.step();
    loop_.keyPress(engine::KeyCode::Back);
    EXPECT_EQ(calls, 1);
    parent->release();
}

TEST_F(NodeTest, RemovalWithoutCleanupHoldsTimersUntilTheNodeReturns) {
    auto* n = TraceNode::create("n");
    scene_->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.0f, "tick");
    loop_.step();
    ASSERT_EQ(calls, 1);
    n->retain();
    n->removeFromParentAndCleanup(false);
    // The five frames out of the scene are not made up for later: the two frames after the return
    // bring the count from 1 to 3, one call each.
    loop_.step(5);
    EXPECT_EQ(calls, 1) << "a node out of the scene is paused";
    EXPECT_TRUE(n->isScheduled("tick"));
    scene_->addChild(n);
    loop_.step(2);
    EXPECT_EQ(calls, 3);
    n->release();
}

TEST_F(NodeTest, TimersAndActionsOfANodeBuiltOffSceneWaitForItToEnter) {
    Node* n = Node::create();
    // Each step empties the pool, which would otherwise free this parentless node during the ten
    // frames below.
    n->retain();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.0f, "tick");
    n->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    loop_.step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    scene_->addChild(n);
    loop_.step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(n->getPositionX(), 0.0f);
    n->release();
}

// The move needs 60 frames in all. The 30 paused frames must count for neither the timer nor the
// action, so the move ends exactly after the second running half.
TEST_F(NodeTest, PauseStopsTimersAndActionsAndResumeContinuesThem) {
    Node* n = Node::create();
    scene_->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.0f, "tick");
    n->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    loop_.step(30);
    const float x = n->getPositionX();
    n->pause();
    loop_.step(30);
    EXPECT_EQ(calls, 30);
    EXPECT_EQ(n->getPositionX(), x);
    n->resume();
    loop_.step(30);
    EXPECT_EQ(calls, 60);
    EXPECT_NEAR(n->getPositionX(), 60.0f, 1e-3f);
}

// --- removal while the tree is being walked -------------------------------------------------

class RemovingNode : public TraceNode {
public:
    static RemovingNode* create(const std::string& name) {
        auto* n = engine::makeAutoreleased<RemovingNode>();
        n->setName(name);
        return n;
    }
    // The base call comes first, so the node has logged its entry and is running before anything
    // is removed.
    void onEnter() override {
        TraceNode::onEnter();
        if (victimOnEnter) {
            victimOnEnter->removeFromParent();
        }
        if (removeSelfOnEnter) {
            removeFromParent();
        }
    }
    void onExit() override {
        TraceNode::onExit();
        if (victimOnExit) {
            victimOnExit->removeFromParent();
        }
    }
    // The victims are plain pointers that hold no reference, so the test has to keep those nodes
    // alive until the callback has run.
    Node* victimOnEnter = nullptr;
    Node* victimOnExit = nullptr;
    bool removeSelfOnEnter = false;
};

// holder enters its children in order, so first removes second before second's turn. The walk must
// notice this and neither enter the removed node nor trip over the changed list of children.
TEST_F(NodeTest, ASiblingRemovedDuringEnterIsNotEntered) {
    auto* holder = TraceNode::create("holder");
    auto* first = RemovingNode::create("first");
    auto* second = TraceNode::create("second");
    holder->addChild(first);
    holder->addChild(second);
    first->victimOnEnter = second;
    scene_->addChild(holder);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    // The pool still owns second, as no frame has run since it was created, so it can be examined
    // after its removal.
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(second->getParent(), nullptr);
    for (const std::string& line : trace()) {
        EXPECT_NE(line, "enter second");
    }
}

TEST_F(NodeTest, ANodeRemovingItselfDuringEnterLeavesTheTreeConsistent) {
    auto* n = RemovingNode::create("n");
    n->removeSelfOnEnter = true;
    scene_->addChild(n); // the only reference is the pool's; the node survives the call
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_FALSE(n->isRunning());
    // The step empties the pool and with it the node's last reference, so n must not be read after
    // this line.
    loop_.step();
}

TEST_F(NodeTest, RemovingAllChildrenWhileOneRemovesASiblingOnExitDoesNotCrash) {
    auto* holder = TraceNode::create("holder");
    auto* a = RemovingNode::create("a");
    auto* b = TraceNode::create("b");
    holder->addChild(a);
    holder->addChild(b);
    a->victimOnExit = b;
    scene_->addChild(holder);
    // Taking out a makes it exit, and its exit removes b from the list being cleared. The loop has
    // to cope with a child that has already gone.
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    loop_.step();
}

TEST_F(NodeTest, ANodeRemovingItselfFromItsOwnTimerIsNotTouchedAfterwards) {
    auto* n = TraceNode::create("n");
    scene_->addChild(n);
    int calls = 0;
    n->schedule(
        [&calls, n](float) {
            ++calls;
            n->removeFromParent(); // drops the last reference once the call returns
        },
        0.02f, engine::Node::kRepeatForever, 0.0f, "bye");
    // At 10 fps each frame owes the timer five calls; the first one ends it.
    engine::HeadlessLoop slow(0.1);
    slow.step(3);
    // The other four calls owed in the first frame (0.1 / 0.02 = 5) and those of the next two
    // frames must not happen.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoTimerOrListenerBehind) {
    // Counts are compared with this starting value, so the test does not depend on the dispatcher
    // being empty.
    std::size_t before = dispatcher()->listenerCount();
    {
        Node* n = Node::create(); // never added: dies with the pool at the end of the frame
        n->schedule([](float) {}, 0.1f, "t");
        auto* l = engine::EventListenerKeyboard::create();
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        EXPECT_EQ(dispatcher()->listenerCount(), before + 1);
    }
    loop_.step();
    EXPECT_EQ(dispatcher()->listenerCount(), before);
    // Twenty frames are a third of a second, long enough for the 0.1 s interval to pass three
    // times.
    loop_.step(20); // a dangling timer would be touched here (ASan)
}

} // namespace
} // namespace engine_test
