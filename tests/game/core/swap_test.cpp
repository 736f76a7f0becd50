// Swipe-to-swap: the touch handlers, the 30-point rule, every refusal, the accepted and
// the refused exchange frame by frame, the line test that picks bombColor, and the
// special swaps. Input goes through the harness, i.e. the engine's dispatcher.
#include "board_fixture.h"
#include "game/core/controller.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/special_target_sprite.h"

#include <map>
#include <optional>
#include <utility>

namespace boardtest {
namespace {

// A line of three standing in the top row: while it is there every exchange of two
// plain pieces counts as making a line, so a missing refusal would spend a move.
const std::vector<Plant> kStandingLine = {{7, 0, 1}, {7, 1, 1}, {7, 2, 1}};
// (3, 3) and (3, 4) exchanged put a 2 beside the 2s of (3, 1) and (3, 2).
const std::vector<Plant> kLineBySwap = {{3, 1, 2}, {3, 2, 2}};

using Records = BoardGrid<Candy*>;

// Starts one level per test and hands the test its GameScene. The tests that loop over cases share
// that scene, so every case is expected to repaint or reset what it depends on before it touches
// the board.
class SwapTest : public BoardTest {
protected:
    // The fatal assertion matters: when startBoard() gives no scene, GoogleTest skips the test
    // body, which would otherwise use a null `game`.
    void SetUp() override {
        BoardTest::SetUp();
        game = startBoard(sim::LevelSpec(), kPlainLevel, true, kStandingLine);
        ASSERT_NE(game, nullptr);
    }

    // Back to the painted board with nothing moving, no blockers and 20 moves.
    void reset(const std::vector<Plant>& plants) {
        // The finger goes up first, since a case may end with it still down. The half second
        // outlasts both kinds of exchange (0.15 s accepted, 0.3 s there and back), so no running
        // animation moves a picture after the board is repainted.
        harness->release();
        harness->wait(0.5);
        for (int r = 0; r < 8; ++r) {
            // Only rows 0 to 7, the visible board, are cleared. The reservoir rows from 8 upward
            // keep whatever they hold.
            for (int c = 0; c < 8; ++c) {
                // Kind 1 is the plain cell. The cases further down use -1 for frozen, -2 for
                // chained and 0 for a hole, so a kind left over from one case would block the
                // swipe of the next.
                harness->setStone(r, c, 0);
                harness->setKind(r, c, 1);
            }
        }
        harness->setColors(paintedRows(plants));
        GameScene::movesLeft() = 20;
        // An accepted swap leaves this flag set, and later cases assert that it is false after a
        // refusal.
        game->swapMade = false;
        // Some cases switch input off and leave it off. The next swipe would then reach nobody and
        // pass for a refusal.
        GameScene::setInputEnabled(true);
        // Discards the events recorded so far, so that a case's sound count includes only what its
        // own gesture caused.
        harness->takeEvents();
    }

    // Looks at all rows, the reservoir included, and stops at the first running action. A record
    // without a sprite counts as still, but the record itself must exist, because it is
    // dereferenced without a check.
    static bool anyPieceMoving() {
        for (int r = 0; r < isles::kRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                const Candy* piece = at(r, c);
                if (piece->sprite && piece->sprite->getNumberOfRunningActions() > 0) {
                    return true;
                }
            }
        }
        return false;
    }

    GameScene* game = nullptr;
};

// One swipe that must be refused: the cell touched, the direction swiped, and the blocker to put
// on the board after it has been reset. An empty `setup` means that the position alone is the
// reason for the refusal.
struct Refusal {
    const char* name;
    int row, column;
    sim::Direction direction;
    std::function<void(sim::LevelHarness&)> setup;
};

// Each case runs on the board with the standing line, where a plain exchange would be accepted,
// and then compares moves, flags, records, colours, actions and sound with the state before the
// swipe. The final control swipe proves that this board does accept a swap.
TEST_F(SwapTest, EveryRefusalSpendsNoMoveAndMovesNothing) {
    using D = sim::Direction;
    const std::vector<Refusal> cases = {
        {"nothing selected", 3, 3, D::Right, [](auto& h) { h.setPiece(3, 3, 0); }},
        {"a reservoir piece selected", 8, 3, D::Down, nullptr},
        {"left of column 0", 3, 0, D::Left, nullptr},
        {"right of column 7", 3, 7, D::Right, nullptr},
        {"below row 0", 0, 3, D::Down, nullptr},
        {"above row 7", 7, 3, D::Up, nullptr},
        {"no piece beside", 3, 3, D::Right, [](auto& h) { h.setPiece(3, 4, 0); }},
        {"stone selected", 3, 3, D::Right, [](auto& h) { h.setStone(3, 3, 2); }},
        {"stone beside", 3, 3, D::Right, [](auto& h) { h.setStone(3, 4, 1); }},
        {"frozen selected", 3, 3, D::Right, [](auto& h) { h.setKind(3, 3, -1); }},
        {"frozen beside", 3, 3, D::Right, [](auto& h) { h.setKind(3, 4, -1); }},
        {"chained selected", 3, 3, D::Up, [](auto& h) { h.setKind(3, 3, -2); }},
        {"chained beside", 3, 3, D::Up, [](auto& h) { h.setKind(4, 3, -2); }},
        {"colour bomb with an item", 3, 3, D::Right,
         [](auto& h) {
             // Colours 7 and 8 are the items of these two case names. Both orders are tried,
             // because the colour bomb can be the selected piece or the neighbour.
             h.setPiece(3, 3, isles::kColorBomb, isles::kSpecialColorBomb);
             h.setPiece(3, 4, 7);
         }},
        {"item with a colour bomb", 3, 3, D::Right,
         [](auto& h) {
             h.setPiece(3, 3, 8);
             h.setPiece(3, 4, isles::kColorBomb, isles::kSpecialColorBomb);
         }},
    };
    for (const Refusal& k : cases) {
        SCOPED_TRACE(k.name);
        reset(kStandingLine);
        // Calling an empty std::function throws, so cases without a setup have to be skipped here.
        if (k.setup) {
            k.setup(*harness);
        }
        // A copy of the grid of pointers, not of the pieces. Comparing it later shows a traded
        // record but not a piece recoloured in place, which is why the colours are saved
        // separately, keyed by piece.
        const Records before = GameScene::current->pieceRecords;
        std::map<Candy*, int> colours;
        for (const auto& row : before) {
            for (Candy* piece : row) {
                colours[piece] = piece->color;
            }
        }

        harness->touch(k.row, k.column);
        // Turns the direction into a drag of 40 points, beyond the 30 a swap needs, along one axis
        // only. Rows count upward, so Up is a positive y.
        harness->drag(k.direction == sim::Direction::Left    ? -40.0f
                      : k.direction == sim::Direction::Right ? 40.0f
                                                             : 0.0f,
                      k.direction == sim::Direction::Up     ? 40.0f
                      : k.direction == sim::Direction::Down ? -40.0f
                                                            : 0.0f);
        EXPECT_EQ(GameScene::movesLeft(), 20);
        EXPECT_FALSE(game->swapMade);
        // An exchange may start its action only on the next frame, so one frame runs before the
        // test looks for movement.
        harness->step(1);
        // Not even an animation: no piece and not the layer itself runs anything.
        EXPECT_FALSE(anyPieceMoving());
        EXPECT_EQ(GameScene::boardLayer()->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(GameScene::isInputEnabled());
        EXPECT_TRUE(GameScene::current->pieceRecords == before);
        for (const auto& [piece, colour] : colours) {
            EXPECT_EQ(piece->color, colour);
        }
        // This sound belongs to an exchange that was tried and made no line. A blocked swipe must
        // end before that stage and stay silent.
        EXPECT_EQ(soundsOf("sound/no_match.ogg"), 0);
    }

    // The same swipe with nothing in the way is accepted: the cases above were refused
    // for their blocker, not for want of a line.
    reset(kStandingLine);
    const MySprite* selected = at(3, 3)->sprite.get();
    harness->swipe(3, 3, sim::Direction::Right);
    EXPECT_EQ(GameScene::movesLeft(), 19);
    EXPECT_EQ(at(3, 4)->sprite.get(), selected);
}

// Drags the piece on (3, 3) by various offsets and reads from the model, before any frame runs,
// which neighbour it traded with.
TEST_F(SwapTest, ASwipeAsksForASwapOnlyBeyond30PointsHorizontalFirst) {
    struct Gesture {
        float dx, dy;
        int rowDelta, columnDelta; // 0, 0: no swap
    };
    // The limit is exclusive: 30 does nothing and 30.5 swaps. The horizontal part is tested first
    // and wins whenever it is beyond the limit, so (31, 100) goes right although the drag is
    // mostly upward. With (30, -30.5) the horizontal part falls just short and the swap goes down.
    const Gesture cases[] = {
        {30, 0, 0, 0},     {30.5f, 0, 0, 1}, {-30, 0, 0, 0},  {-30.5f, 0, 0, -1},
        {0, 30, 0, 0},     {0, 30.5f, 1, 0}, {0, -30, 0, 0},  {0, -30.5f, -1, 0},
        {-40, -40, 0, -1}, {40, -35, 0, 1},  {31, 100, 0, 1}, {30, -30.5f, -1, 0},
        {-30, 30, 0, 0},
    };
    for (const Gesture& k : cases) {
        SCOPED_TRACE(::testing::Message() << "drag " << k.dx << ", " << k.dy);
        reset(kStandingLine);
        const MySprite* selected = at(3, 3)->sprite.get();
        harness->touch(3, 3);
        harness->drag(k.dx, k.dy);
        const bool asked = k.rowDelta != 0 || k.columnDelta != 0;
        // With both deltas 0 this looks at (3, 3) itself, so the same line also checks that a
        // piece which was not swapped has stayed.
        EXPECT_EQ(at(3 + k.rowDelta, 3 + k.columnDelta)->sprite.get(), selected);
        EXPECT_EQ(GameScene::movesLeft(), asked ? 19 : 20);
        // The lock is read at once, while the exchange is still pending. It is the sign that the
        // gesture has used up its one swap.
        EXPECT_EQ(game->boardTouch().swapLocked(), asked);
    }
}

// Keeps the finger down and moves it on after the first swap, during the animation and again after
// it. A second accepted swap would leave 18 moves, and a second refused one would play the sound
// twice.
TEST_F(SwapTest, OneGestureAsksForOneSwapEvenAfterItsAnimation) {
    struct Case {
        const char* name;
        std::vector<Plant> plants;
        int moves;
        int sounds;
    };
    const Case cases[] = {
        {"accepted", kStandingLine, 19, 0},
        {"refused, no line", {}, 20, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset(k.plants);
        harness->touch(3, 3);
        harness->drag(40, 0);
        // These moves come while the exchange is still pending, each of them long enough to ask
        // for a swap, so the gesture's lock has to hold them back.
        harness->drag(-80, 0);
        harness->drag(0, 80);
        harness->wait(0.5); // the exchange is over; the finger is still down
        // The end of an accepted exchange lifts the lock but drops the selection as well. A finger
        // that is still down then has no piece to swap, however far it moves.
        harness->drag(0, -80);
        harness->drag(80, 0);
        harness->step(1);
        EXPECT_EQ(GameScene::movesLeft(), k.moves);
        EXPECT_EQ(soundsOf("sound/no_match.ogg"), k.sounds);
        EXPECT_FALSE(anyPieceMoving());
    }
}

TEST_F(SwapTest, AcceptedExchangeUpdatesTheModelAtOnceAndHoldsInputFor015Seconds) {
    reset(kLineBySwap);
    // Makes sure the exchange is one that completes a line. Without this, a change to the painted
    // board would look like a fault in the exchange.
    ASSERT_TRUE(game->isMakeChain(3, 3, 3, 4));
    // The pieces are followed by their sprites, because an accepted exchange moves the sprites
    // between the cells' records.
    MySprite* a = at(3, 3)->sprite.get();
    MySprite* b = at(3, 4)->sprite.get();
    const int colourA = at(3, 3)->color;
    const int colourB = at(3, 4)->color;

    harness->touch(3, 3);
    harness->drag(40, 0);
    // No frame has run: the two cells of the model have traded their pieces already.
    EXPECT_EQ(at(3, 3)->sprite.get(), b);
    EXPECT_EQ(at(3, 4)->sprite.get(), a);
    // Three places must agree after the swap: the record's sprite, the column stored in the
    // sprite, and the colour in the level's cell.
    EXPECT_EQ(a->boardColumn, 4);
    EXPECT_EQ(b->boardColumn, 3);
    EXPECT_EQ(game->level().cell(3, 4).color, colourA);
    EXPECT_EQ(game->level().cell(3, 3).color, colourB);
    EXPECT_TRUE(game->swapMade);
    EXPECT_EQ(GameScene::movesLeft(), 19);
    EXPECT_EQ(soundsOf("sound/no_match.ogg"), 0);

    // Stays 0 if input has not come back within 20 frames, and the lower bound below then fails.
    // The check on frame 1 shows that input really went off, so the loop cannot end on a lock that
    // was never set.
    int firstFrameOn = 0;
    for (int frame = 1; frame <= 20 && firstFrameOn == 0; ++frame) {
        harness->step(1);
        if (frame == 1) {
            EXPECT_FALSE(GameScene::isInputEnabled()) << "input off while the pieces move";
        }
        if (GameScene::isInputEnabled()) {
            firstFrameOn = frame;
        }
    }
    // 0.15 s is 9 frames; the exchange ends on the 9th or the 10th.
    EXPECT_GE(firstFrameOn, 9);
    EXPECT_LE(firstFrameOn, 10);
    EXPECT_TRUE(near(a->getPosition(), centre(3, 4)));
    EXPECT_TRUE(near(b->getPosition(), centre(3, 3)));
    // The end of the exchange ends the gesture's lock and drops the selection.
    EXPECT_FALSE(game->boardTouch().swapLocked());
    EXPECT_EQ(game->boardTouch().selected(), std::nullopt);
}

// Follows both pictures frame by frame through an exchange that makes no line: out to the other
// cell, back home, and only then input on again. It runs with sound on and off, since the setting
// may change the sound but not the movement.
TEST_F(SwapTest, RefusedExchangeSoundsOnceAndGoesThereAndBack) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        harness->settings().soundOn = soundOn;
        reset({});
        Candy* a = at(3, 3);
        Candy* b = at(3, 4);
        const engine::Vec2 homeA = centre(3, 3);
        const engine::Vec2 homeB = centre(3, 4);

        harness->touch(3, 3);
        harness->drag(40, 0);
        EXPECT_EQ(GameScene::movesLeft(), 20);
        EXPECT_FALSE(game->swapMade);
        // Piece a travels right and b travels left, so the largest x of a and the smallest x of b
        // mark their turning points.
        float furthestA = homeA.x;
        float furthestB = homeB.x;
        int firstFrameOn = 0;
        for (int frame = 1; frame <= 30 && firstFrameOn == 0; ++frame) {
            harness->step(1);
            furthestA = std::max(furthestA, a->sprite->getPositionX());
            furthestB = std::min(furthestB, b->sprite->getPositionX());
            // The swap is within one row, so any change of height would be a stray movement.
            EXPECT_FLOAT_EQ(a->sprite->getPositionY(), homeA.y);
            if (GameScene::isInputEnabled()) {
                firstFrameOn = frame;
            }
        }
        // There (each reaches the other's cell) and back, in 0.3 s = 18 frames.
        EXPECT_NEAR(furthestA, homeB.x, 4.0f);
        // The 4 points of tolerance are there because positions are read once per frame, and the
        // exact turning point can fall between two readings.
        EXPECT_NEAR(furthestB, homeA.x, 4.0f);
        EXPECT_GE(firstFrameOn, 18);
        EXPECT_LE(firstFrameOn, 19);
        EXPECT_TRUE(near(a->sprite->getPosition(), homeA));
        EXPECT_TRUE(near(b->sprite->getPosition(), homeB));
        // Records are compared here rather than sprites: a refused exchange must leave both cells
        // with the pieces they had.
        EXPECT_EQ(at(3, 3), a);
        EXPECT_EQ(at(3, 4), b);
        EXPECT_EQ(soundsOf("sound/no_match.ogg"), soundOn ? 1 : 0);
    }
}

// Builds the eight text rows for setColors() from the few rows that matter. All others become
// zeros, which the line test does not count as a line.
std::vector<std::string> linesBoard(std::vector<std::pair<int, std::string>> given) {
    std::vector<std::string> out(8, "00000000");
    for (auto& [row, text] : given) {
        // Callers number rows from the bottom while the text lists the top row first, so row 2
        // lands at index 5 and row 7 at index 0. Rows must lie between 0 and 7.
        out[static_cast<std::size_t>(7 - row)] = text;
    }
    return out;
}

// Calls isMakeChain() directly on hand-made boards and checks both its answer and the colour it
// leaves in bombColor.
TEST_F(SwapTest, LineTestPicksBombColourFromTheLowestRowThenColumnZeroUpward) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int r0, c0, r1, c1;
        bool line;
        int bombColour;
    };
    // The first five cases exchange (0, 0) with (1, 0), both 0, so only lines already on the board
    // count. With 3s in row 2 and 5s in row 5, the lower row gives 3. Once the 5s start at column
    // 0, they win. In the last case the 2 of (4, 2) drops to (3, 2) beside the 2s of columns 0 and
    // 1, which completes the only line.
    const Case cases[] = {
        {"the lowest row's leftmost line cell", linesBoard({{2, "00003330"}, {5, "05550000"}}), 0,
         0, 1, 0, true, 3},
        {"a higher line through column 0 wins", linesBoard({{2, "00003330"}, {5, "55500000"}}), 0,
         0, 1, 0, true, 5},
        {"the highest column-0 line wins",
         linesBoard({{1, "00000444"}, {4, "11100000"}, {6, "22200000"}}), 0, 0, 1, 0, true, 2},
        {"a vertical line through column 0",
         linesBoard({{1, "00000222"}, {3, "40000000"}, {4, "40000000"}, {5, "40000000"}}), 0, 0, 1,
         0, true, 4},
        {"a vertical cell left of a horizontal line in the lowest row",
         linesBoard({{2, "00100333"}, {3, "00100000"}, {4, "00100000"}}), 0, 0, 1, 0, true, 1},
        {"no line anywhere", linesBoard({{2, "00330330"}}), 2, 2, 3, 2, false, 99},
        {"the exchange makes the only line", linesBoard({{3, "22050000"}, {4, "00200000"}}), 3, 2,
         4, 2, true, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        harness->setColors(k.board);
        const int before0 = colourAt(k.r0, k.c0);
        const int before1 = colourAt(k.r1, k.c1);
        // 99 is no colour used on these boards, so finding it unchanged proves that a test without
        // a line leaves bombColor alone.
        game->bombColor = 99;
        EXPECT_EQ(game->isMakeChain(k.r0, k.c0, k.r1, k.c1), k.line);
        EXPECT_EQ(game->bombColor, k.bombColour);
        // Only the colours were exchanged for the test, and they are back.
        EXPECT_EQ(colourAt(k.r0, k.c0), before0);
        EXPECT_EQ(colourAt(k.r1, k.c1), before1);
    }
}

// Covers both receivers of a touch, the piece and the root, and then the two states in which a
// touch must do nothing: input switched off, and no moves left.
TEST_F(SwapTest, TouchGoesThroughTheDispatcherToThePieceAndTheRoot) {
    reset(kStandingLine);
    MySprite* sprite = at(3, 3)->sprite.get();
    // Both values differ from what the touch should leave behind, so the checks below cannot pass
    // by accident.
    GameScene::current->idleTicks = 50;
    GameScene::current->idleCheckDue = false;
    harness->touch(3, 3);
    // The piece's handler selected it and brightened it; the root's reset the idle count.
    EXPECT_EQ(game->boardTouch().selected(), model::at(3, 3));
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::additive());
    EXPECT_EQ(GameScene::current->idleTicks, 0);
    EXPECT_TRUE(GameScene::current->idleCheckDue);
    harness->drag(5, 0); // too short to swap, but the piece is drawn normally again
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::normal());
    harness->release();
    EXPECT_EQ(game->boardTouch().selected(), std::nullopt);

    // With the dispatcher switched off, a swipe reaches nobody.
    reset(kStandingLine);
    Candy* selected = at(3, 3);
    GameScene::setInputEnabled(false);
    harness->swipe(3, 3, sim::Direction::Right);
    EXPECT_EQ(at(3, 3), selected);
    EXPECT_EQ(GameScene::movesLeft(), 20);
    GameScene::setInputEnabled(true);

    // Out of moves: a touch selects nothing and no swipe starts an exchange.
    reset(kStandingLine);
    // Input stays enabled here, so it is the move count alone that has to stop the selection.
    GameScene::movesLeft() = 0;
    harness->touch(3, 3);
    EXPECT_EQ(game->boardTouch().selected(), std::nullopt);
    harness->drag(40, 0);
    EXPECT_EQ(at(3, 3), selected);
    EXPECT_FALSE(anyPieceMoving());
}

// A node on `parent` whose own listener takes every touch, swallowing it or not.
engine::Node* addTouchTaker(engine::Node* parent, int z, bool swallow) {
    engine::Node* taker = engine::Node::create();
    // The cleanup at the end of each case finds these nodes by this name, so the two strings must
    // stay the same.
    taker->setName("touchTaker");
    parent->addChild(taker, z);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // Returning true claims the touch. Whether listeners behind this one still get it then depends
    // on the swallow flag set above.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Scene-graph priority ties the order of delivery to where the node is drawn. The parent and z
    // passed in therefore decide whether it is asked before or after the board.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, taker);
    return taker;
}

// The board's one touch listener picks what the piece pictures picked, each by its
// own drawn bounds: a point, a move, and the swap that follows (or none), through the
// engine's dispatcher.
TEST_F(SwapTest, ATouchPicksThePieceDrawnUnderItAndItsSwipeSwapsThatCell) {
    using Cells = std::pair<model::Pos, model::Pos>;
    constexpr std::optional<Cells> kNone;
    struct Case {
        const char* name;
        // A function and not a point, because it is called after the board has been reset and
        // `before` has run, so it reads the pictures' bounds as they are then.
        std::function<engine::Vec2()> start;
        // Board and listeners before the finger goes down, and while it is down.
        std::function<void(sim::LevelHarness&, GameScene&)> before;
        std::function<void(sim::LevelHarness&, GameScene&)> held;
        float dx, dy;
        std::optional<model::Pos> lit; // drawn brightened once the finger is down
        std::optional<Cells> swapped;
        // The move is made by a second finger that went down on (5, 6).
        bool bySecondFinger = false;
    };
    // Bounding boxes are in the layer's coordinates, while press() is given points like those of
    // centre(). Points taken from a box therefore go through layerPoint first.
    const auto cell = [](int r, int c) { return [r, c] { return centre(r, c); }; };
    const auto box = [](int r, int c) { return at(r, c)->sprite->getBoundingBox(); };
    const auto layerPoint = [](engine::Vec2 p) {
        return GameScene::boardLayer()->convertToWorldSpace(p);
    };
    // Moves only the picture of (3, 3) onto the cell of (3, 4) and leaves the model alone. With z
    // 300 it lies over its neighbour and is picked, with 0 it lies under it and is not. The swap
    // then starts from the picked piece's own cell, not from the cell under the finger.
    const auto offCell = [](int z) {
        return [z](sim::LevelHarness&, GameScene&) {
            MySprite* drawn = at(3, 3)->sprite.get();
            drawn->setPosition(centre(3, 4));
            drawn->setLocalZOrder(z);
        };
    };
    const Case cases[] = {
        {"a piece's centre", cell(3, 3), nullptr, nullptr, 40, 0, model::at(3, 3),
         Cells{model::at(3, 3), model::at(3, 4)}},
        {"inside a picture's corner",
         [&] { return layerPoint(box(3, 3).origin + engine::Vec2(0.5f, 0.5f)); }, nullptr, nullptr,
         0, 40, model::at(3, 3), Cells{model::at(3, 3), model::at(4, 3)}},
        {"inside the board's left edge",
         [&] { return layerPoint(engine::Vec2(box(3, 0).minX() + 0.5f, box(3, 0).midY())); },
         nullptr, nullptr, 40, 0, model::at(3, 0), Cells{model::at(3, 0), model::at(3, 1)}},
        {"just outside the board's left edge",
         [&] { return layerPoint(engine::Vec2(box(3, 0).minX() - 0.5f, box(3, 0).midY())); },
         nullptr, nullptr, 40, 0, std::nullopt, kNone},
        {"far outside the board", [] { return centre(3, 0) - engine::Vec2(200, 0); }, nullptr,
         nullptr, 40, 0, std::nullopt, kNone},
        {"on the line between two cells",
         [&] { return layerPoint(engine::Vec2(box(3, 4).minX(), box(3, 4).midY())); }, nullptr,
         nullptr, 0, 40, model::at(3, 3), Cells{model::at(3, 3), model::at(4, 3)}},
        {"a hole", cell(3, 3),
         [](sim::LevelHarness& h, GameScene&) {
             h.setPiece(3, 3, 0);
             h.setKind(3, 3, 0);
         },
         nullptr, 40, 0, std::nullopt, kNone},
        {"an empty cell", cell(3, 3),
         [](sim::LevelHarness& h, GameScene&) { h.setPiece(3, 3, -1); }, nullptr, 40, 0,
         std::nullopt, kNone},
        {"a stone", cell(3, 3), [](sim::LevelHarness& h, GameScene&) { h.setStone(3, 3, 1); },
         nullptr, 40, 0, model::at(3, 3), kNone},
        {"a piece drawn over its neighbour's cell", cell(3, 4), offCell(300), nullptr, 0, 40,
         model::at(3, 3), Cells{model::at(3, 3), model::at(4, 3)}},
        {"a piece drawn under its neighbour's picture", cell(3, 4), offCell(0), nullptr, 0, 40,
         model::at(3, 4), Cells{model::at(3, 4), model::at(4, 4)}},
        {"a reservoir piece above the board", cell(8, 3), nullptr, nullptr, 0, -40, model::at(8, 3),
         kNone},
        {"under a swallowing panel listener", cell(3, 3),
         [](sim::LevelHarness&, GameScene& g) {
             addTouchTaker(g.gamePanels->panelsLayer.get(), 0, true);
         },
         nullptr, 40, 0, std::nullopt, kNone},
        {"under a panel listener that lets touches through", cell(3, 3),
         [](sim::LevelHarness&, GameScene& g) {
             addTouchTaker(g.gamePanels->panelsLayer.get(), 0, false);
         },
         nullptr, 40, 0, model::at(3, 3), Cells{model::at(3, 3), model::at(3, 4)}},
        {"over a swallowing listener drawn below the board", cell(3, 3),
         [](sim::LevelHarness&, GameScene& g) { addTouchTaker(g.root, 0, true); }, nullptr, 40, 0,
         model::at(3, 3), kNone},
        {"input off", cell(3, 3),
         [](sim::LevelHarness&, GameScene&) { GameScene::setInputEnabled(false); }, nullptr, 40, 0,
         std::nullopt, kNone},
        {"out of moves", cell(3, 3),
         [](sim::LevelHarness&, GameScene&) { GameScene::movesLeft() = 0; }, nullptr, 40, 0,
         std::nullopt, kNone},
        {"down before input went off, moved after it came back", cell(3, 3), nullptr,
         [](sim::LevelHarness& h, GameScene&) {
             // The upward drag falls while input is off and must ask for nothing. The case expects
             // the later drag to swap with (3, 4), not with (4, 3).
             GameScene::setInputEnabled(false);
             h.drag(0, 40);
             GameScene::setInputEnabled(true);
         },
         40, 0, model::at(3, 3), Cells{model::at(3, 3), model::at(3, 4)}},
        {"a second finger swipes the first finger's piece", cell(3, 3), nullptr, nullptr, 40, 0,
         model::at(3, 3), Cells{model::at(3, 3), model::at(3, 4)}, true},
        {"the piece fell a cell under the finger", cell(3, 5), nullptr,
         [](sim::LevelHarness& h, GameScene& g) {
             // Emptying the bottom cell of column 5 lets the column drop by one, so the held piece
             // goes from (3, 5) to (2, 5). The swap must follow the piece and use (2, 6).
             h.setPiece(0, 5, -1);
             g.runGravityPass();
         },
         40, 0, model::at(3, 5), Cells{model::at(2, 5), model::at(2, 6)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset(kStandingLine);
        // Drawing orders are saved before `before` changes them, and by picture rather than by
        // cell, since a swap moves pictures to other cells.
        std::map<const MySprite*, int> zOf;
        for (int r = 0; r < isles::kRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                if (const MySprite* picture = at(r, c)->sprite.get()) {
                    zOf[picture] = picture->getLocalZOrder();
                }
            }
        }
        if (k.before) {
            k.before(*harness, *game);
        }
        const engine::Vec2 start = k.start();
        harness->press(start.x, start.y);
        std::optional<model::Pos> lit;
        // The search includes the reservoir rows, because a piece above the board can be
        // brightened too although it cannot be swapped.
        for (int r = 0; r < isles::kRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                const MySprite* picture = at(r, c)->sprite.get();
                if (picture != nullptr &&
                    picture->getBlendFunc() == engine::BlendFunc::additive()) {
                    EXPECT_FALSE(lit) << "one piece is drawn brightened";
                    lit = model::at(r, c);
                }
            }
        }
        EXPECT_EQ(lit, k.lit);
        if (k.held) {
            k.held(*harness, *game);
        }
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        engine::Touch second;
        if (k.bySecondFinger) {
            // This finger has a touch id of its own and goes down on (5, 6), after the brightened
            // piece has been looked up. Its move must act on the first finger's piece at (3, 3).
            second.startAt(7, centre(5, 6));
            dispatcher->dispatchTouch(engine::EventTouch::Code::Began, &second);
        }
        // Taken after `held` has run, so pieces that fell there do not count as changed. The move
        // count below is read at this point for the same reason.
        std::array<std::array<int, isles::kColumns>, isles::kRows> colours{};
        for (int r = 0; r < isles::kRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                colours[r][c] = colourAt(r, c);
            }
        }
        const int moves = GameScene::movesLeft();
        if (k.bySecondFinger) {
            second.setTouchInfo(7, centre(5, 6) + engine::Vec2(k.dx, k.dy));
            dispatcher->dispatchTouch(engine::EventTouch::Code::Moved, &second);
            dispatcher->dispatchTouch(engine::EventTouch::Code::Ended, &second);
        } else if (k.dx != 0 || k.dy != 0) {
            harness->drag(k.dx, k.dy);
        }
        // Cells are collected by row and then by column, so a case must name its pair in that
        // order, such as (3, 3) before (4, 3). A swap shows up only if the two pieces differ in
        // colour.
        std::vector<model::Pos> changed;
        for (int r = 0; r < isles::kRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                if (colourAt(r, c) != colours[r][c]) {
                    changed.push_back(model::at(r, c));
                }
            }
        }
        if (!k.swapped) {
            EXPECT_TRUE(changed.empty());
            EXPECT_EQ(GameScene::movesLeft(), moves);
        } else {
            ASSERT_EQ(changed, (std::vector<model::Pos>{k.swapped->first, k.swapped->second}));
            const auto [a, b] = *k.swapped;
            EXPECT_EQ(colourAt(a.row, a.column), colours[b.row][b.column]);
            EXPECT_EQ(GameScene::movesLeft(), moves - 1);
        }
        // Whatever took the touch, the next case starts with no gesture, no listener of
        // its own and every picture on its cell.
        harness->release();
        dispatcher->cancelAllTouches();
        GameScene::endGesture();
        // The two parents that cases hang their touch takers on. One left behind would go on
        // taking touches in the cases that follow.
        for (engine::Node* parent :
             {static_cast<engine::Node*>(game->root),
              static_cast<engine::Node*>(game->gamePanels->panelsLayer.get())}) {
            while (engine::Node* taker = parent->getChildByName("touchTaker")) {
                taker->removeFromParent();
            }
        }
        // Running exchanges have to finish first, or they would move the pictures again after they
        // are put back on their cells.
        harness->wait(0.5);
        for (int r = 0; r < isles::kRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                if (MySprite* picture = at(r, c)->sprite.get()) {
                    picture->setPosition(centre(r, c));
                    // A picture that was not on the board when the orders were saved has no entry
                    // and keeps its own order.
                    if (zOf.count(picture) != 0) {
                        picture->setLocalZOrder(zOf[picture]);
                    }
                }
            }
        }
    }
}

// Remaining count of the counter of `kind`, or -1.
int remaining(const GameScene* g, int kind) {
    for (const auto& slot : g->targetBoard().slots()) {
        // Slots can be empty, so each is tested before its kind is read.
        if (slot && slot->kind == kind) {
            return slot->remaining;
        }
    }
    return -1;
}

TEST_F(SwapTest, SpecialSwapsSpendAMoveAndFireWhenTheExchangeHasEnded) {
    // Colour bomb with a plain 2: the bomb goes for colour 2, counting no target kind.
    reset(kStandingLine);
    harness->setPiece(3, 3, isles::kColorBomb, isles::kSpecialColorBomb);
    harness->setPiece(3, 4, 2);
    const MySprite* bomb = at(3, 3)->sprite.get();
    // 0 is a marker: bombColor becomes 2 only when the combination fires, which lets the test tell
    // the exchange from its effect.
    game->bombColor = 0;
    harness->touch(3, 3);
    harness->drag(40, 0);
    EXPECT_EQ(GameScene::movesLeft(), 19);
    EXPECT_EQ(at(3, 3)->sprite.get(), bomb)
        << "the exchange starts with the sequence, on the next frame";
    harness->step(1);
    EXPECT_EQ(at(3, 4)->sprite.get(), bomb);
    EXPECT_EQ(game->bombColor, 0) << "the combination waits for the 0.15 s exchange";
    // Together with the frame above this makes 11, just past the 9 or 10 that the exchange takes.
    harness->step(10);
    EXPECT_EQ(game->bombColor, 2);
}

// Types as the case names use them: 0 plain, 1 row, 2 column, 3 T/L and 4 colour bomb.
struct SpecialPair {
    const char* name;
    int colourA, typeA; // the selected piece at (3, 3)
    int colourB, typeB; // its right-hand neighbour
    int counted;        // target kind the swap books, 0: none
};

// Swaps each pair on a level that asks for its combination and watches the counter go down. Every
// case starts its own level, because the wanted targets are part of the level's spec.
TEST(SwapTargetTest, TwoSpecialsSwappedBookTheirCombinationKind) {
    constexpr int kBomb = isles::kColorBomb;
    // Two line pieces book 17, whichever way they point. T/L with a line piece books 18, a colour
    // bomb with a line piece 19, two T/L 20, a colour bomb with T/L 21 and two colour bombs 22.
    // Mixed pairs appear with the special pieces on either side.
    const SpecialPair cases[] = {
        {"row and row", 2, 1, 4, 1, 17},
        {"row and column", 2, 1, 4, 2, 17},
        {"T/L and row", 2, 3, 4, 1, 18},
        {"column and T/L", 2, 2, 4, 3, 18},
        {"colour bomb and row", kBomb, 4, 4, 1, 19},
        {"column and colour bomb", 3, 2, kBomb, 4, 19},
        {"T/L and T/L", 2, 3, 4, 3, 20},
        {"colour bomb and T/L", kBomb, 4, 4, 3, 21},
        {"colour bomb and colour bomb", kBomb, 4, kBomb, 4, 22},
        {"colour bomb and a plain piece", kBomb, 4, 2, 0, 0},
    };
    for (const SpecialPair& k : cases) {
        SCOPED_TRACE(k.name);
        sim::LevelHarness harness;
        sim::LevelSpec spec;
        spec.target = 1000000;
        // The kind the pair should book, or for the plain pair every kind it must not.
        const std::vector<int> kinds =
            k.counted != 0 ? std::vector<int>{k.counted} : std::vector<int>{17, 19, 21};
        for (int kind : kinds) {
            // Kinds count from 1 and the array from 0, so kind 17 is entry 16. Asking for five
            // leaves 4 after one booking, so a double booking would show as 3.
            spec.target_2[static_cast<std::size_t>(kind - 1)] = 5;
        }
        ASSERT_TRUE(harness.startLevelSpec(spec, kPlainLevel));
        ASSERT_TRUE(harness.settle(10));
        harness.holdTick(true);
        harness.setColors(paintedRows());
        // A counter missing from the target board would read -1, so this catches a badly set up
        // level before the swap is blamed.
        for (int kind : kinds) {
            ASSERT_EQ(remaining(harness.game(), kind), 5);
        }
        harness.setPiece(3, 3, k.colourA, k.typeA);
        harness.setPiece(3, 4, k.colourB, k.typeB);
        // This test has no reset() to set 20 moves, so it compares with the count the level has at
        // this point.
        const int moves = GameScene::movesLeft();
        harness.touch(3, 3);
        harness.drag(40, 0);
        EXPECT_EQ(GameScene::movesLeft(), moves - 1);
        // The combination fires once the 0.15 s exchange is over.
        harness.step(12);
        for (int kind : kinds) {
            EXPECT_EQ(remaining(harness.game(), kind), k.counted != 0 ? 4 : 5) << "kind " << kind;
        }
    }
}

} // namespace
} // namespace boardtest

namespace boardtest {
namespace {

// Clicking: a touch lifted where it went down picks the piece (drawn brightened), a
// click on a neighbour swaps the two as a swipe would, and any other click lets go.
TEST_F(SwapTest, AClickPicksAPieceAndAClickOnANeighbourSwapsIt) {
    struct Case {
        const char* name;
        int row, column; // the second click
        bool swaps;
    };
    const Case cases[] = {{"the neighbour that makes the line", 3, 4, true},
                          {"the same piece again", 3, 3, false},
                          {"a piece two cells away", 3, 5, false},
                          {"a diagonal neighbour", 4, 4, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset(kLineBySwap);
        MySprite* a = at(3, 3)->sprite.get();
        harness->touch(3, 3);
        harness->release();
        harness->step(1);
        // picked() is separate from selected(): it has to outlast the lifted finger, so that the
        // second click can find the first piece.
        EXPECT_EQ(game->boardTouch().picked(), model::at(3, 3));
        EXPECT_TRUE(a->getBlendFunc() == engine::BlendFunc::additive()) << "not highlighted";
        EXPECT_EQ(GameScene::movesLeft(), 20);

        harness->touch(k.row, k.column);
        harness->release();
        EXPECT_EQ(game->boardTouch().picked(), std::nullopt);
        EXPECT_TRUE(a->getBlendFunc() == engine::BlendFunc::normal());
        EXPECT_EQ(GameScene::movesLeft(), k.swaps ? 19 : 20);
        // Compares the outcome with the expectation in both directions: the piece must be on (3,
        // 4) after a swap and must not be there otherwise.
        EXPECT_EQ(at(3, 4)->sprite.get() == a, k.swaps);
        harness->wait(0.5);
    }
}

// The picked piece at (5, 5) is not beside the swiped one, so it has no part in the swap. It only
// has to lose its pick and its highlight.
TEST_F(SwapTest, ASwipeStillSwapsAndLetsAPickedPieceGo) {
    reset(kLineBySwap);
    harness->touch(5, 5);
    harness->release();
    ASSERT_EQ(game->boardTouch().picked(), model::at(5, 5));
    harness->swipe(3, 3, sim::Direction::Right);
    EXPECT_EQ(GameScene::movesLeft(), 19);
    EXPECT_EQ(game->boardTouch().picked(), std::nullopt);
    EXPECT_TRUE(at(5, 5)->sprite->getBlendFunc() == engine::BlendFunc::normal());
}

// Plays a whole swap from the keyboard, once with each pick key: show the cursor, move to (3, 3),
// pick, move right, pick again.
TEST_F(SwapTest, ArrowKeysMoveACursorAndEnterOrSpacePicksAndSwaps) {
    for (const engine::KeyCode pick : {engine::KeyCode::Enter, engine::KeyCode::Space}) {
        SCOPED_TRACE(pick == engine::KeyCode::Enter ? "Enter" : "Space");
        // reset() repaints the board but does not touch the cursor, so only a new level gives the
        // second key the same start. `game` and the sprites change with it and must be fetched
        // afterwards.
        TearDown(); // a fresh level: no cursor yet
        SetUp();
        reset(kLineBySwap);
        auto press = [this](engine::KeyCode key) {
            harness->loop().keyPress(key);
            harness->loop().keyRelease(key);
        };
        MySprite* a = at(3, 3)->sprite.get();
        // Any value but 0 will do, so that the key press has something to clear.
        game->idleTicks = 7;
        press(engine::KeyCode::Down); // the cursor shows on (4, 3), then moves down
        ASSERT_EQ(game->boardTouch().cursor(), model::at(4, 3));
        EXPECT_EQ(game->idleTicks, 0) << "a key, as a touch, starts the idle count again";
        press(engine::KeyCode::Down);
        EXPECT_EQ(game->boardTouch().cursor(), model::at(3, 3));
        // The cursor is shown by tinting the piece under it. White means untinted, which is what
        // the piece must return to once the cursor has moved on.
        EXPECT_FALSE(a->getColor() == (engine::Color3B{255, 255, 255})) << "no cursor shown";
        press(pick);
        EXPECT_EQ(game->boardTouch().picked(), model::at(3, 3));
        press(engine::KeyCode::Right);
        EXPECT_TRUE(a->getColor() == (engine::Color3B{255, 255, 255}));
        press(pick);
        EXPECT_EQ(GameScene::movesLeft(), 19);
        EXPECT_EQ(at(3, 4)->sprite.get(), a);
        ASSERT_TRUE(harness->settle()); // keys, as touches, wait for a still board
        // The cursor stays inside the board however far it is pushed.
        for (int i = 0; i < 10; ++i) {
            press(engine::KeyCode::Left);
            press(engine::KeyCode::Up);
        }
        EXPECT_EQ(game->boardTouch().cursor(), model::at(7, 0));
    }
}

} // namespace
} // namespace boardtest
