// The 0.02 s tick: what makes the board busy (and what does not), the idle counter and
// its check every 80 still ticks, and the grid invariant after swaps and after the
// colour-and-sprite exchanges gravity makes.
#include "board_fixture.h"

namespace boardtest {
namespace {

// Puts each test on a still, plain board before its body runs. The tests drive time through
// ticks() or the harness and then read the idle counter and the input flag off the static
// GameScene state, so a tick that a test did not ask for would upset the exact counts it expects.
class TickTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        game = startBoard(sim::LevelSpec(), kPlainLevel, true, {});
        // A failed ASSERT in SetUp skips the test body, so no test runs on a null scene or on a
        // board that is still moving.
        ASSERT_NE(game, nullptr);
        ASSERT_FALSE(GameScene::isBoardBusy());
    }

    // n calls of the tick, as the scheduler would make them (the scheduled one is held).
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            game->tick(isles::kTickInterval);
        }
    }

    GameScene* game = nullptr;
};

// An up-and-down move that returns to its start every two seconds and never finishes, so whatever
// runs it keeps running it until the action is stopped. Tag 0 means "leave the tag the engine gave
// it".
engine::Action* forever(int tag) {
    engine::Action* a = engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(1.0f, engine::Vec2(0, 5)),
                                  engine::MoveBy::create(1.0f, engine::Vec2(0, -5))}));
    if (tag != 0) {
        a->setTag(tag);
    }
    return a;
}

struct Busy {
    const char* name;
    std::function<void()> setup;
    bool busy;
};

TEST_F(TickTest, BoardIsBusyOnlyWhileAChildRunsANonDecorativeAction) {
    // The lambdas below capture these two pointers by reference, so a case set up after the
    // pointers are refreshed at the end of the loop acts on the new sprites.
    engine::Node* piece = at(3, 3)->sprite.get();
    engine::Node* other = at(5, 5)->sprite.get();
    const std::vector<Busy> cases = {
        {"nothing moves", [] {}, false},
        {"a piece moves", [&] { piece->runAction(forever(0)); }, true},
        {"a piece runs an action with another tag", [&] { piece->runAction(forever(7)); }, true},
        {"only a flight to a counter (2000)",
         [&] { piece->runAction(forever(isles::kTagTargetFlight)); }, false},
        {"only an arrow bob (3000)", [&] { piece->runAction(forever(isles::kTagItemArrowBob)); },
         false},
        {"a move beside a flight on the same child",
         [&] {
             // One decorative action exempts its whole child: the plain move is still running
             // here, yet the board counts as still.
             piece->runAction(forever(0));
             piece->runAction(forever(isles::kTagTargetFlight));
         },
         false},
        {"a move on one child, a bob on another",
         [&] {
             // The exemption does not spread from child to child, so the bob on one piece cannot
             // hide the move of the other.
             piece->runAction(forever(0));
             other->runAction(forever(isles::kTagItemArrowBob));
         },
         true},
        {"the gameplay layer's own delay", [] { GameScene::boardLayer()->runAction(forever(0)); },
         false},
        {"a child of a piece moves (not a child of the layer)",
         [&] {
             // The action runs on a grandchild of the layer, and the busy check looks at the
             // layer's direct children.
             engine::Node* badge = engine::Node::create();
             piece->addChild(badge);
             badge->runAction(forever(0));
         },
         false},
        {"something on the effect layer moves",
         [&] {
             engine::Node* n = engine::Node::create();
             game->effectLayer->addChild(n);
             n->runAction(forever(0));
         },
         false},
    };
    for (const Busy& k : cases) {
        SCOPED_TRACE(k.name);
        k.setup();
        EXPECT_EQ(GameScene::isBoardBusy(), k.busy);

        // A busy tick neither looks for matches nor counts; a still one does both.
        harness->setColors(paintedRows({{0, 0, 2}, {0, 1, 2}, {0, 2, 2}}));
        GameScene::setInputEnabled(true);
        // 40 is far enough from 80 that the idle check cannot fall due here: one tick leaves 40 if
        // it was busy and 41 if it counted.
        GameScene::current->idleTicks = 40;
        ticks(1);
        EXPECT_EQ(GameScene::current->idleTicks, k.busy ? 40 : 41);
        // Input was switched on just above, so finding it off proves that the tick saw the painted
        // line of 2s; on a busy board it stays on.
        EXPECT_EQ(GameScene::isInputEnabled(), k.busy) << "detection switches input off";

        // These actions repeat forever, so they have to be stopped by hand or the board would stay
        // busy into the next case.
        piece->stopAllActions();
        piece->removeAllChildren();
        other->stopAllActions();
        GameScene::boardLayer()->stopAllActions();
        game->effectLayer->removeAllChildren();
        // Undo what a still tick resolved: a fresh painting, nothing pending.
        harness->wait(1.0);
        // Held before the repaint, so that the next case's single tick is the first to see its
        // board.
        harness->holdTick(true);
        harness->setColors(paintedRows());
        GameScene::boardLayer()->stopAllActions();
        for (int r = 0; r < isles::kRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                // A cell can be without a sprite after a line was cleared.
                if (at(r, c)->sprite) {
                    at(r, c)->sprite->stopAllActions();
                }
            }
        }
        // Scene state outlives the case: a fall still waiting for its go-ahead, or input left off
        // by detection, would change what the next case measures.
        GameScene::current->gravityGoAhead = false;
        GameScene::setInputEnabled(true);
        // The pieces may have changed while the line was resolved, so the old pointers must not be
        // used again.
        piece = at(3, 3)->sprite.get();
        other = at(5, 5)->sprite.get();
    }
}

TEST_F(TickTest, IdleCheckRunsEvery80StillTicksWhileTheLevelIsActive) {
    // The check resets the counter; no check, no reset.
    game->isLevelActive = false;
    GameScene::current->idleTicks = 0;
    // 200 ticks pass the 80 mark twice over, so a single check would leave a count below 200.
    ticks(200);
    EXPECT_EQ(GameScene::current->idleTicks, 200) << "an ended level is never checked";

    game->isLevelActive = true;
    GameScene::current->idleTicks = 0;
    ticks(79);
    EXPECT_EQ(GameScene::current->idleTicks, 79);
    ticks(1);
    EXPECT_EQ(GameScene::current->idleTicks, 0);
}

TEST_F(TickTest, ATouchRestartsTheIdleCount) {
    GameScene::current->idleTicks = 0;
    ticks(79);
    harness->touch(0, 0);
    harness->release();
    EXPECT_EQ(GameScene::current->idleTicks, 0);
    EXPECT_TRUE(GameScene::current->idleCheckDue);
    // Had the count stayed at 79, the first of these ticks would reach 80 and reset it, and the
    // other 78 would end on 78 instead of 79.
    ticks(79);
    EXPECT_EQ(GameScene::current->idleTicks, 79) << "no check one tick after the touch";
    ticks(1);
    EXPECT_EQ(GameScene::current->idleTicks, 0);
}

TEST_F(TickTest, BusyTicksNeitherCountNorReset) {
    // One short of the check: if a busy tick counted, the first of the 30 would reset the counter
    // and the rest would leave 29.
    GameScene::current->idleTicks = 79;
    at(2, 2)->sprite->runAction(forever(0));
    ticks(30);
    EXPECT_EQ(GameScene::current->idleTicks, 79);
    at(2, 2)->sprite->stopAllActions();
    ticks(1);
    EXPECT_EQ(GameScene::current->idleTicks, 0);
}

TEST_F(TickTest, ScheduledTickRunsEvery002SecondsOfGameTime) {
    game->isLevelActive = false; // nothing but counting
    GameScene::current->idleTicks = 0;
    harness->holdTick(false);
    // First call 0.02 s after scheduling: 1 frame (0.0167 s) is too early.
    harness->step(1);
    EXPECT_EQ(GameScene::current->idleTicks, 0);
    // Two frames make 0.033 s, past the first tick at 0.02 s but short of the second at 0.04 s.
    harness->step(1);
    EXPECT_EQ(GameScene::current->idleTicks, 1);
    // Frames of 1/60 s carry 50 ticks a second between them.
    harness->step(58);
    EXPECT_NEAR(GameScene::current->idleTicks, 50, 1);
    harness->holdTick(true);
    // Half a second with the tick held; running, it would have added about 25.
    harness->step(30);
    EXPECT_NEAR(GameScene::current->idleTicks, 50, 1);
}

// Every record sits in the slot of its own cell and every sprite knows that cell.
void expectGridInvariant() {
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = at(r, c);
            // A fatal failure here leaves this helper, not the test that called it.
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->row, r);
            EXPECT_EQ(piece->column, c);
            // Gravity leaves a record without a sprite where a piece has fallen away; the record
            // must still name its own cell.
            if (piece->sprite) {
                EXPECT_EQ(piece->sprite->boardRow, r) << r << "," << c;
                EXPECT_EQ(piece->sprite->boardColumn, c) << r << "," << c;
            }
            ASSERT_NE(GameScene::cellAt(r, c), nullptr);
        }
    }
}

TEST_F(TickTest, GridInvariantHoldsAfterSwapsAndGravityExchanges) {
    // A standing line makes every exchange an accepted one; the tick stays held.
    harness->setColors(paintedRows({{7, 0, 1}, {7, 1, 1}, {7, 2, 1}}));
    struct Move {
        int row, column;
        sim::Direction d;
    };
    // Rows grow upwards, so the first four swipes carry one piece round a square, (3, 3) to (3, 4)
    // to (4, 4) to (4, 3) and back, and each starts where the last one ended.
    const Move swipes[] = {{3, 3, sim::Direction::Right}, {3, 4, sim::Direction::Up},
                           {4, 4, sim::Direction::Left},  {4, 3, sim::Direction::Down},
                           {0, 0, sim::Direction::Up},    {6, 7, sim::Direction::Left}};
    for (const Move& m : swipes) {
        SCOPED_TRACE(::testing::Message() << m.row << "," << m.column);
        const int moves = GameScene::movesLeft();
        harness->swipe(m.row, m.column, m.d);
        harness->wait(0.3);
        // A refused swap would cost no move and leave the grid as it was, so the invariant check
        // after it would prove nothing.
        ASSERT_EQ(GameScene::movesLeft(), moves - 1);
        expectGridInvariant();
    }

    // Gravity keeps the records and trades what they show.
    struct Fall {
        int fromRow, fromColumn, toRow, toColumn;
    };
    // A drop of three rows, one of nine, a fall that also changes column, and a step sideways
    // within a row.
    const Fall falls[] = {{5, 2, 2, 2}, {9, 4, 0, 4}, {15, 7, 3, 6}, {1, 1, 1, 0}};
    for (const Fall& f : falls) {
        SCOPED_TRACE(::testing::Message() << f.fromRow << "," << f.fromColumn);
        Candy* source = at(f.fromRow, f.fromColumn);
        Candy* target = at(f.toRow, f.toColumn);
        // Sprite and colour are noted before the exchange because the source record loses both.
        MySprite* moving = source->sprite.get();
        const int colour = source->color;
        // The target is emptied first, as a piece falls into a cell that holds nothing.
        harness->setPiece(f.toRow, f.toColumn, isles::kColorEmpty);
        game->moveCandy(source, target);
        EXPECT_EQ(at(f.fromRow, f.fromColumn), source);
        EXPECT_EQ(at(f.toRow, f.toColumn), target);
        EXPECT_EQ(target->sprite.get(), moving);
        EXPECT_EQ(target->color, colour);
        EXPECT_EQ(source->color, isles::kColorEmpty);
        EXPECT_FALSE(source->sprite);
        expectGridInvariant();
    }
}

} // namespace
} // namespace boardtest
