// The action manager: tags and the running-action queries the game's busy test relies
// on, actions going away with their node, actions that remove their own target or stop
// actions in the middle of a frame, pausing, and a deterministic stepping order.
#include "engine_fixture.h"

#include "platform/engine/actions.h"

#include <memory>
#include <string>
#include <vector>

namespace engine_test {
namespace {

using namespace engine;

// A node that reports its destruction.
class WatchedNode : public Node {
public:
    // The flag is shared with the test, so it can still be read after the node is destroyed. The
    // node is autoreleased and needs a parent or another holder to live on.
    static WatchedNode* create(std::shared_ptr<bool> gone) {
        auto* n = makeAutoreleased<WatchedNode>();
        n->gone_ = std::move(gone);
        return n;
    }
    ~WatchedNode() override {
        // The pointer is empty until create() has set it, so a node destroyed before that must not
        // write through it.
        if (gone_) {
            *gone_ = true;
        }
    }

private:
    std::shared_ptr<bool> gone_;
};

// Durations in these tests are chosen to be whole numbers of frames at 60 fps: 0.05 s is 3 frames,
// 0.1 s is 6 and 0.15 s is 9.
class ActionManagerTest : public EngineTest {
protected:
    // The node joins the running scene, so its actions advance from the next frame. The scene owns
    // it, and the returned pointer is good only while something still holds the node.
    Node* addNode() {
        Node* n = Node::create();
        scene_->addChild(n);
        return n;
    }
    // Asks the current director on each call, because the fixture resets the director before and
    // after every test.
    static ActionManager* manager() { return director()->getActionManager(); }
    static Action* tagged(Action* a, int tag) {
        a->setTag(tag);
        return a;
    }
};

// --- tags and queries ------------------------------------------------------------------------

TEST_F(ActionManagerTest, TagQueriesSeeOnlyRunningActionsOfThatNode) {
    Node* n = addNode();
    Node* other = addNode();
    Action* flight = n->runAction(tagged(MoveBy::create(0.8f, Vec2(1, 0)), 2000));
    n->runAction(tagged(RepeatForever::create(MoveBy::create(1.0f, Vec2(0, 1))), 3000));
    Action* hint = n->runAction(tagged(RotateBy::create(0.5f, 10), 100));
    n->runAction(ScaleTo::create(0.1f, 2));
    other->runAction(tagged(DelayTime::create(5), 100));

    EXPECT_EQ(n->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(2000), 1u);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(100), 1u) << "the other node's tag 100 is not ours";
    EXPECT_EQ(n->getActionByTag(100), hint);
    EXPECT_EQ(n->getActionByTag(2000), flight);
    EXPECT_EQ(n->getActionByTag(42), nullptr);
    EXPECT_EQ(manager()->totalRunningActions(), 5u);

    // The tick's busy test: running actions other than the two decorative kinds.
    auto busy = [n] {
        // The subtraction is on unsigned counts and cannot wrap, since an action has one tag and
        // is taken off at most once. At first this is 4 - 1 - 1 = 2: the rotation and the untagged
        // scale.
        return n->getNumberOfRunningActions() - n->getNumberOfRunningActionsByTag(2000) -
               n->getNumberOfRunningActionsByTag(3000);
    };
    EXPECT_EQ(busy(), 2u);
    loop_.step(6); // the scale is over
    EXPECT_EQ(busy(), 1u);
    // 6 + 24 = 30 frames make 0.5 s, the length of the rotation.
    loop_.step(24); // the rotation is over
    EXPECT_EQ(busy(), 0u);
    EXPECT_EQ(n->getActionByTag(100), nullptr) << "a finished action is gone";
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    // 48 frames in all make 0.8 s, so the move tagged 2000 ends here.
    loop_.step(18);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(2000), 0u);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(3000), 1u) << "the endless bob stays";
}

TEST_F(ActionManagerTest, TheTwoBusyQueriesOverChildren) {
    // anyChildBusy passes over a child that runs any ignored kind; anyChildRunsUntagged
    // still counts that child's other actions, and passes over the children named.
    struct Case {
        const char* what;
        std::vector<int> childTags; // -1: an untagged action
        bool ignoreTheChild, onGrandchild;
        bool busy, runsUntagged;
    };
    // The third case separates the two queries: the action tagged 2000 makes anyChildBusy pass
    // over the whole child, while anyChildRunsUntagged still sees the other action. The last case
    // shows that both look at direct children and go no deeper.
    const std::vector<Case> cases = {
        {"nothing running", {}, false, false, false, false},
        {"only a flight", {2000}, false, false, false, false},
        {"a flight and a fall", {2000, -1}, false, false, false, true},
        {"a fall", {-1}, false, false, true, true},
        {"a fall on a child named", {-1}, true, false, true, false},
        {"a fall one level down", {-1}, false, true, false, false},
    };
    for (const Case& c : cases) {
        Node* layer = addNode();
        Node* child = Node::create();
        layer->addChild(child);
        Node* runner = child;
        if (c.onGrandchild) {
            runner = Node::create();
            child->addChild(runner);
        }
        for (int tag : c.childTags) {
            runner->runAction(tagged(DelayTime::create(1), tag));
        }
        // When no child is to be passed over, the list still has one entry, a null pointer, which
        // must match no child.
        const Node* ignored = c.ignoreTheChild ? child : nullptr;
        // This query takes no list of children, so a child named for the other query still counts
        // as busy here.
        EXPECT_EQ(manager()->anyChildBusy(layer, {2000, 3000}), c.busy) << c.what;
        EXPECT_EQ(manager()->anyChildRunsUntagged(layer, {2000, 3000}, {ignored}), c.runsUntagged)
            << c.what;
        // Takes this case's nodes and their unfinished one-second actions away before the next
        // case builds its own layer.
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(ActionManagerTest, StoppingByTagRemovesTheFirstOrAllWithThatTag) {
    Node* n = addNode();
    Action* first = n->runAction(tagged(DelayTime::create(1), 7));
    Action* second = n->runAction(tagged(DelayTime::create(1), 7));
    n->runAction(tagged(DelayTime::create(1), 8));
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(7), 1u);
    EXPECT_EQ(n->getActionByTag(7), second) << "the first run goes first";
    // The first action may already have been freed, so its pointer is compared but never followed.
    EXPECT_NE(n->getActionByTag(7), first);
    // Brings the tag back to two runs, so that stopping all of them differs from stopping one. The
    // action tagged 8 must be the one left.
    n->runAction(tagged(DelayTime::create(1), 7));
    n->stopAllActionsByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(7), 0u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAction(n->getActionByTag(8));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager()->totalRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StoppedActionNeverCallsBack) {
    Node* n = addNode();
    int calls = 0;
    Action* seq = n->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
    // Three of the six frames of the delay pass before the stop. The ten frames after it go well
    // beyond the moment the call-back was due.
    loop_.step(3);
    n->stopAction(seq);
    loop_.step(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionManagerTest, RunningTheSameActionTwiceOnANodeKeepsOneRun) {
    Node* n = addNode();
    auto* move = MoveBy::create(0.1f, Vec2(10, 0));
    n->runAction(move);
    // The same object is passed again while it is running. A second entry would advance it twice a
    // frame or move the node by 20 in all.
    n->runAction(move);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    loop_.step(6);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0)) << "not moved twice";
}

// --- actions and the node's life ----------------------------------------------------------

TEST_F(ActionManagerTest, ActionsOfANodeRemovedFromTheTreeStop) {
    auto gone = std::make_shared<bool>(false);
    Node* parent = addNode();
    WatchedNode* n = WatchedNode::create(gone);
    parent->addChild(n);
    Node* grandchild = Node::create();
    n->addChild(grandchild);
    int calls = 0;
    n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}));
    grandchild->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    loop_.step(2);
    // A sequence counts as one action whatever its number of steps, so the two are the sequence on
    // the node and the endless rotation on its child.
    ASSERT_EQ(manager()->totalRunningActions(), 2u);
    // Nothing in the test holds the node, so from here on its pointer must not be used. The flag
    // tells when it is gone.
    parent->removeChild(n);
    EXPECT_EQ(manager()->totalRunningActions(), 0u) << "the subtree's actions stop";
    loop_.step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(*gone) << "the manager no longer holds the node";
}

// What a call-back in the middle of a sequence does to the frame it runs in.
struct MidSequenceCase {
    const char* name;
    // Builds the sequence for `n`, reporting through `log`.
    std::function<FiniteTimeAction*(Node* n, Node* neighbour, std::vector<std::string>& log)> make;
    std::vector<std::string> expected; // the log once everything is over
    bool removesNode;
};

TEST_F(ActionManagerTest, ActionThatRemovesItsTargetMidSequenceFinishesThatMomentSafely) {
    const std::vector<MidSequenceCase> cases = {
        {"remove-self, then the arrival call-back (the target counter flight)",
         [](Node*, Node*, std::vector<std::string>& log) {
             // The move ends on frame 3, and the steps without duration behind it run in that same
             // frame, so "arrival" is logged although the node has just been removed. The next
             // move needs 6 more frames, which never come, so "late" is not logged.
             return Sequence::create({MoveBy::create(0.05f, Vec2(5, 0)), RemoveSelf::create(),
                                      CallFunc::create([&log] { log.push_back("arrival"); }),
                                      MoveBy::create(0.1f, Vec2(5, 0)),
                                      CallFunc::create([&log] { log.push_back("late"); })});
         },
         {"arrival"},
         true},
        {"a call-back removes the node",
         [](Node* n, Node*, std::vector<std::string>& log) {
             return Sequence::create({DelayTime::create(0.05f), CallFunc::create([n, &log] {
                                          log.push_back("removing");
                                          // The action is running on this very node at this point,
                                          // so the node and the sequence must both outlive the
                                          // call. The following call-back still runs in the same
                                          // frame.
                                          n->removeFromParent();
                                      }),
                                      CallFunc::create([&log] { log.push_back("same moment"); }),
                                      DelayTime::create(0.1f),
                                      CallFunc::create([&log] { log.push_back("late"); })});
         },
         {"removing", "same moment"},
         true},
        {"a call-back stops every action of its node",
         [](Node* n, Node*, std::vector<std::string>& log) {
             return Sequence::create({DelayTime::create(0.05f), CallFunc::create([n, &log] {
                                          log.push_back("stopping");
                                          // The node stays in the scene here, so only the stop can
                                          // keep the sequence from reaching "late" 3 frames later.
                                          n->stopAllActions();
                                      }),
                                      DelayTime::create(0.05f),
                                      CallFunc::create([&log] { log.push_back("late"); })});
         },
         {"stopping"},
         false},
        {"a call-back removes a neighbour that has actions of its own",
         [](Node*, Node* neighbour, std::vector<std::string>& log) {
             return Sequence::create({DelayTime::create(0.05f), CallFunc::create([neighbour, &log] {
                                          log.push_back("removing neighbour");
                                          // The neighbour ran an action first and so stands
                                          // earlier in the stepping order. Removing its entry in
                                          // the middle of the frame must not make the manager skip
                                          // or lose this sequence, which has to go on.
                                          neighbour->removeFromParent();
                                      }),
                                      DelayTime::create(0.05f),
                                      CallFunc::create([&log] { log.push_back("goes on"); })});
         },
         {"removing neighbour", "goes on"},
         false},
        {"a call-back restarts the node's actions",
         [](Node* n, Node*, std::vector<std::string>& log) {
             return Sequence::create({DelayTime::create(0.05f), CallFunc::create([n, &log] {
                                          log.push_back("restart");
                                          // The stop must come before the new run, or it would
                                          // stop that one too. The old sequence still finishes its
                                          // current moment, so "same moment" comes before "new
                                          // run", while its later "old run" is dropped.
                                          n->stopAllActions();
                                          n->runAction(Sequence::create(
                                              {DelayTime::create(0.05f), CallFunc::create([&log] {
                                                   log.push_back("new run");
                                               })}));
                                      }),
                                      CallFunc::create([&log] { log.push_back("same moment"); }),
                                      DelayTime::create(0.05f),
                                      CallFunc::create([&log] { log.push_back("old run"); })});
         },
         {"restart", "same moment", "new run"},
         false},
    };
    for (const MidSequenceCase& c : cases) {
        // Both flags are needed because the test keeps plain pointers: a flag that is still false
        // shows that the node may be used after the frames have run.
        auto gone = std::make_shared<bool>(false);
        auto neighbourGone = std::make_shared<bool>(false);
        // The neighbour's actions come before and after ours in the manager's order.
        WatchedNode* neighbour = WatchedNode::create(neighbourGone);
        scene_->addChild(neighbour);
        neighbour->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
        WatchedNode* n = WatchedNode::create(gone);
        scene_->addChild(n);
        std::vector<std::string> log;
        n->runAction(c.make(n, neighbour, log));
        neighbour->runAction(RepeatForever::create(RotateBy::create(0.1f, 5)));
        // Half a second is more than any of the sequences needs. The longest lasts 0.05 + 0.1 s,
        // or 9 frames, so a wrong late entry would have shown up by now.
        loop_.step(30);
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(*gone, c.removesNode) << c.name << ": a removed node is freed after the frame";
        // Nodes still alive are taken out by hand. This also stops their actions before the log
        // that the call-backs refer to goes out of scope.
        if (!*gone) {
            n->removeFromParent();
        }
        if (!*neighbourGone) {
            neighbour->removeFromParent();
        }
        loop_.step();
        // Nothing may be left from either node, or it would run on into the next case.
        EXPECT_EQ(manager()->totalRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionManagerTest, ManyNodesRemovingEachOtherInOneFrameLeaveAConsistentTable) {
    // Every node's call-back removes the next node, stops a tag on the one after, and
    // starts a new action on the previous one: the table changes under the update loop.
    constexpr int kNodes = 40;
    // The list holds a reference to each node, so the plain pointers in the call-backs stay valid
    // after a removal, and removed nodes can be examined afterwards.
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(addNode());
    }
    int calls = 0;
    for (int i = 0; i < kNodes; ++i) {
        Node* self = nodes[i].get();
        Node* next = nodes[(i + 1) % kNodes].get();
        Node* afterNext = nodes[(i + 2) % kNodes].get();
        // Adding kNodes before subtracting keeps the index from going negative: node 0 gets 39 as
        // its previous one, just as node 39 gets 0 as its next.
        Node* previous = nodes[(i + kNodes - 1) % kNodes].get();
        self->runAction(tagged(RepeatForever::create(RotateBy::create(0.05f, 1)), 9));
        // Each call-back is due on frame 3, so they compete within one pass. Node 0, for example,
        // removes node 1, stops tag 9 on node 2 and gives node 39 a new move.
        self->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([=, &calls] {
                                              ++calls;
                                              if (next->getParent()) {
                                                  next->removeFromParent();
                                              }
                                              afterNext->stopAllActionsByTag(9);
                                              // An action given to a node outside the scene is
                                              // kept until the node enters, as a later test shows.
                                              // Without this check a removed node could hold one
                                              // and fail the count below.
                                              if (previous->getParent()) {
                                                  previous->runAction(
                                                      MoveBy::create(0.05f, Vec2(1, 1)));
                                              }
                                          })}));
    }
    loop_.step(10);
    std::size_t sum = 0;
    for (const auto& n : nodes) {
        sum += n->getNumberOfRunningActions();
        if (n->getParent() == nullptr) {
            EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "a removed node keeps nothing";
        }
    }
    // The total must equal the sum over the known nodes. A difference would mean that the manager
    // still counts an action that no node reports, or has lost one.
    EXPECT_EQ(sum, manager()->totalRunningActions());
    EXPECT_GT(calls, 0);
    loop_.step(10);
    for (const auto& n : nodes) {
        // Some of the nodes were already removed by a call-back, so this relies on the call being
        // harmless for a node without a parent.
        n->removeFromParent();
    }
    EXPECT_EQ(manager()->totalRunningActions(), 0u);
}

// --- pause and order --------------------------------------------------------------------------

TEST_F(ActionManagerTest, PausedNodeHoldsItsActionsAndResumesWhereItLeftOff) {
    Node* n = addNode();
    // The move takes 9 frames of 10 units each. Three frames give 30, the 20 paused frames add
    // nothing, five more leave it one frame short, and the last one lands exactly on 90.
    n->runAction(MoveBy::create(0.15f, Vec2(90, 0)));
    loop_.step(3);
    n->pause();
    loop_.step(20);
    EXPECT_NEAR(n->getPositionX(), 30.0f, 1e-3f);
    n->resume();
    loop_.step(5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    loop_.step();
    EXPECT_EQ(n->getPosition(), Vec2(90, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionRunOffSceneStartsWhenTheNodeEnters) {
    Node* n = Node::create();
    n->runAction(MoveBy::create(0.15f, Vec2(90, 0)));
    loop_.step(5);
    EXPECT_EQ(n->getPositionX(), 0.0f) << "not running yet";
    scene_->addChild(n);
    // Eight frames after entering give 80 units, so the five frames spent outside the scene were
    // not counted and there was no jump to catch up.
    loop_.step(8);
    EXPECT_NEAR(n->getPositionX(), 80.0f, 1e-3f);
    loop_.step();
    EXPECT_EQ(n->getPosition(), Vec2(90, 0));
}

TEST_F(ActionManagerTest, NodesAreSteppedInTheOrderTheyFirstRanAnAction) {
    std::vector<std::string> order;
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(addNode());
    }
    // Run in a scrambled order; each node twice.
    for (int i : {4, 1, 5, 0, 3, 2, 1, 4}) {
        // The index is captured by value, since the call-back runs after the loop has ended. The
        // log is captured by reference and outlives the step below.
        nodes[i]->runAction(CallFunc::create([&order, i] { order.push_back(std::to_string(i)); }));
    }
    loop_.step();
    // Actions are grouped by node, so the second runs of 4 and 1, though added last, come right
    // after the first ones. The order follows neither the order of creation nor the plain order of
    // the calls.
    EXPECT_EQ(order, (std::vector<std::string>{"4", "4", "1", "1", "5", "0", "3", "2"}));
}

} // namespace
} // namespace engine_test
