// Gravity and refill on hand-made boards: straight falls and their timing, blocked
// pieces, diagonal slides past stones, jumps across gaps, the reservoir refill, and
// the settle call-back that hands input back, all frame by frame on the headless clock.
#include "tests/game/match/clearing_board_fixture.h"

#include "game/core/my_sprite.h"
#include "game/core/utility.h"

#include <cmath>
#include <vector>

namespace {

using matchtest::at;

// The rate used to turn seconds into frame counts, so the 0.15 s that the tests allow per action
// is 9 frames.
constexpr int kFramesPerSecond = 60;

// Rounds to the nearest frame instead of cutting off, because a product such as 3 * 0.15 * 60 may
// come out slightly under 27 in floating point and would otherwise lose a frame.
int framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

// Empty means a cell that can hold a piece but has none now: colour -1 and no sprite. A cell that
// is not part of the level has colour 0 and does not count as empty.
bool isEmptyCell(int r, int c) {
    return at(r, c)->color == -1 && !at(r, c)->sprite;
}

// The sprites of one column, rows 0..15 (nullptr where none).
std::vector<MySprite*> columnSprites(int c) {
    // The index in the result is the row. The pointers serve as identities: comparing them before
    // and after a pass tells which sprite ended up in which cell, something colours could not
    // show. They do not own the sprites.
    std::vector<MySprite*> out;
    for (int r = 0; r < isles::kRows; ++r) {
        out.push_back(at(r, c)->sprite.get());
    }
    return out;
}

class Gravity : public matchtest::BoardTest {
protected:
    void SetUp() override {
        matchtest::BoardTest::SetUp();
        // Input starts switched off, as it is after a match has been found, so its return can
        // serve as the sign that the settle call-back has run.
        GameScene::setInputEnabled(false);
    }

    // Frames until the settle call-back switches input back on (-1: not within limit).
    int framesUntilInput(int limit) {
        // Steps before it looks, so 1 means the very next frame. Input must be off when this is
        // called, otherwise the answer is 1 whatever the board does. When it gives up, limit
        // frames have been played.
        for (int f = 1; f <= limit; ++f) {
            harness.step(1);
            if (GameScene::isInputEnabled()) {
                return f;
            }
        }
        return -1;
    }
};

struct FallCase {
    const char* name;
    int clearedRows; // rows 0..clearedRows-1 of column 3 are cleared
    // One action for each row fallen plus one for the landing: one cleared row gives 2, three
    // cleared rows give 4.
    std::size_t m;   // longest list of actions
};

class StraightFall : public Gravity, public ::testing::WithParamInterface<FallCase> {};

// The whole column, reservoir included, drops by the number of cleared rows in one pass. Input
// comes back after the longest action list times 0.15 s.
TEST_P(StraightFall, ColumnShiftsDownAndInputReturnsAfterMTimesPointFifteenSeconds) {
    const FallCase& tc = GetParam();
    const int c = 3, n = tc.clearedRows;
    for (int r = 0; r < n; ++r) {
        ASSERT_TRUE(harness.setPiece(r, c, -1));
    }
    // Taken after the clearing, so the lowest n entries are null and the entry at r + n is the
    // sprite expected to land in row r.
    const std::vector<MySprite*> before = columnSprites(c);
    const std::vector<MySprite*> neighbour = columnSprites(c + 1);

    game->runGravityPass();

    // With n = 2, row 0 must hold the sprite from row 2 and row 13 the one from row 15. The
    // sprite's own record of its cell has to move along with it. The first check is fatal because
    // the lines after it dereference the sprite.
    for (int r = 0; r + n < isles::kRows; ++r) {
        ASSERT_EQ(at(r, c)->sprite.get(), before[r + n]) << "row " << r;
        EXPECT_EQ(at(r, c)->sprite->boardRow, r);
        EXPECT_EQ(at(r, c)->sprite->boardColumn, c);
        EXPECT_EQ(at(r, c)->fallActions.size(), tc.m) << "row " << r;
    }
    // The pass only moves pieces, so the top n reservoir rows stay empty until dealReservoir() is
    // called further down.
    for (int r = isles::kRows - n; r < isles::kRows; ++r) {
        EXPECT_TRUE(isEmptyCell(r, c)) << "reservoir row " << r;
    }
    EXPECT_EQ(columnSprites(c + 1), neighbour) << "a full column moved";

    // For m = 3 this is 0.45 s, or 27 frames, with one frame of tolerance either way. The search
    // goes a few frames further, so a slightly late call-back is reported with its real frame and
    // not as -1.
    const int due = framesFor(static_cast<double>(tc.m) * 0.15);
    const int seen = framesUntilInput(due + 5);
    EXPECT_GE(seen, due - 1);
    EXPECT_LE(seen, due + 1);

    // New pieces must be plain colours 1 to 5, be attached to the board layer and know their own
    // row, just like pieces that were there from the start.
    game->dealReservoir();
    for (int r = isles::kRows - n; r < isles::kRows; ++r) {
        ASSERT_TRUE(at(r, c)->sprite) << "reservoir row " << r << " not refilled";
        EXPECT_GE(at(r, c)->color, 1);
        EXPECT_LE(at(r, c)->color, 5);
        EXPECT_EQ(at(r, c)->sprite->getParent(), GameScene::boardLayer());
        EXPECT_EQ(at(r, c)->sprite->getLocalZOrder(), 11);
        EXPECT_EQ(at(r, c)->sprite->boardRow, r);
    }
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores, and it has to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Columns, StraightFall,
                         ::testing::Values(FallCase{"OneClearInRowZero", 1, 2},
                                           FallCase{"TwoStacked", 2, 3},
                                           FallCase{"ThreeStacked", 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gravity, SpritesPlayTheirMovesAndLandOnTheirNewCells) {
    ASSERT_TRUE(harness.setPiece(0, 5, -1));
    ASSERT_TRUE(harness.setPiece(1, 5, -1));
    game->runGravityPass();
    // Two cleared rows need 3 * 0.15 = 0.45 s, so after a full second each move and landing should
    // be over.
    harness.wait(1.0);
    for (int r = 0; r < isles::kRows; ++r) {
        const MySprite* sprite = at(r, 5)->sprite.get();
        // Cells without a sprite are skipped, since the fall empties the top of the column.
        if (sprite == nullptr) {
            continue;
        }
        // The records already name the new cell right after the pass. This checks that the drawn
        // sprite catches up: centred on its cell, back at normal scale and with no action left
        // running.
        const engine::Vec2 centre = Utility::cellCentre(r, 5);
        EXPECT_NEAR(sprite->getPositionX(), centre.x, 0.01f) << "row " << r;
        EXPECT_NEAR(sprite->getPositionY(), centre.y, 0.01f) << "row " << r;
        EXPECT_NEAR(sprite->getScale(), 1.0f, 0.01f) << "row " << r;
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

// With no moves the longest action list is empty, so the wait is zero and the settle call-back is
// due on the next frame. Without it input would stay off for good on such a board.
TEST_F(Gravity, PassThatMovesNothingSettlesOnTheNextFrame) {
    game->runGravityPass();
    for (const auto& line : GameScene::current->pieceRecords) {
        for (const Candy* piece : line) {
            EXPECT_TRUE(piece->fallActions.empty());
        }
    }
    EXPECT_EQ(framesUntilInput(5), 1);
}

struct BlockedCase {
    const char* name;
    int kind;
};

class BlockedPiece : public Gravity, public ::testing::WithParamInterface<BlockedCase> {};

// A piece that cannot move splits its column: the pieces above it keep their places while the hole
// at (2,0) is filled by the piece diagonally above it, at (3,1). Column 0 has no left neighbour,
// so only that one piece can slide in.
TEST_P(BlockedPiece, FrozenOrChainedPieceNeverFallsAndHoldsThePiecesAboveIt) {
    const int c = 0;
    ASSERT_TRUE(harness.setKind(3, c, GetParam().kind));
    ASSERT_TRUE(harness.setPiece(2, c, -1));
    const std::vector<MySprite*> before = columnSprites(c);
    const MySprite* besideAbove = at(3, c + 1)->sprite.get();

    game->runGravityPass();

    // Checked up to the top of the reservoir, as a single shifted sprite there would mean the
    // column had moved past the blocked piece.
    for (int r = 3; r < isles::kRows; ++r) {
        EXPECT_EQ(at(r, c)->sprite.get(), before[r]) << "row " << r << " moved";
    }
    // The hole under the blocked piece is filled from the side instead.
    EXPECT_EQ(at(2, c)->sprite.get(), besideAbove);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockedPiece,
                         ::testing::Values(BlockedCase{"Frozen", -1}, BlockedCase{"Chained", -2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Same layout as the blocked piece, with a stone as the obstacle. The stone must keep both its
// sprite and its colour code.
TEST_F(Gravity, PieceSlidesPastAStoneIntoTheHoleBelowIt) {
    ASSERT_TRUE(harness.setStone(3, 0, 3));
    ASSERT_EQ(at(3, 0)->color, isles::kColorStone);
    ASSERT_TRUE(harness.setPiece(2, 0, -1));
    MySprite* stone = at(3, 0)->sprite.get();
    MySprite* slider = at(3, 1)->sprite.get();

    game->runGravityPass();

    EXPECT_EQ(at(3, 0)->sprite.get(), stone);
    EXPECT_EQ(at(3, 0)->color, isles::kColorStone);
    ASSERT_EQ(at(2, 0)->sprite.get(), slider);
    EXPECT_EQ(slider->boardRow, 2);
    EXPECT_EQ(slider->boardColumn, 0);
    // A diagonal step takes 0.1 s and is followed by the landing, hence two actions for a slide of
    // one cell.
    ASSERT_EQ(at(2, 0)->fallActions.size(), 2u);
    EXPECT_FLOAT_EQ(at(2, 0)->fallActions[0]->getDuration(), 0.1f);
    // The slide itself leaves a hole in column 1, which has to be closed within the same pass, so
    // no visible cell may be empty afterwards.
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            EXPECT_FALSE(isEmptyCell(r, c)) << "cell " << r << "," << c << " left empty";
        }
    }
}

// The diagonal permission for the cell (4, 3) with the neighbour N at (4, 3 + side).
struct DiagonalCase {
    const char* name;
    int neighbourColor; // -2 stone, -1 empty, 0 none, 1 piece
    int neighbourKind;
    bool stoneAboveCandidate; // a stone at (6, 3)
    bool allowed;
};

class Diagonal : public Gravity, public ::testing::WithParamInterface<DiagonalCase> {};

// The piece at (4,3) wants the cell diagonally below it, directly under the neighbour. If the
// neighbour can drop into that cell itself the slide is refused; if it is a stone, frozen or no
// cell at all, the slide is allowed.
TEST_P(Diagonal, SlideIsAllowedOnlyWhenNothingFallsStraightIntoTheTarget) {
    const DiagonalCase& tc = GetParam();
    for (const int side : {+1, -1}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        const int nc = 3 + side;
        ASSERT_TRUE(harness.setPiece(4, nc, 1));
        ASSERT_TRUE(harness.setKind(4, nc, tc.neighbourKind));
        // Only the colour code is overwritten and the sprite stays as it was. That is enough
        // because the test asks for the permission and runs no gravity pass on this state.
        at(4, nc)->color = tc.neighbourColor;
        at(6, 3)->color = tc.stoneAboveCandidate ? isles::kColorStone : 2;
        const bool got = side > 0 ? game->maySlideRight(4, 3) : game->maySlideLeft(4, 3);
        EXPECT_EQ(got, tc.allowed);
        // The neighbour is put back before the other side is tried, so the left check does not see
        // what was set up for the right one.
        at(4, nc)->color = 1;
        ASSERT_TRUE(harness.setKind(4, nc, 1));
    }
    at(6, 3)->color = 2;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Diagonal,
    ::testing::Values(DiagonalCase{"BesideIsStone", -2, 1, false, true},
                      DiagonalCase{"BesideIsNoCell", 0, 0, false, true},
                      DiagonalCase{"BesideIsFrozen", 1, -1, false, true},
                      DiagonalCase{"BesideWillFallItself", 1, 1, false, false},
                      DiagonalCase{"BesideEmptyNothingAbove", -1, 1, false, false},
                      DiagonalCase{"BesideEmptyStoneAboveCandidate", -1, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// There is no column beside the edge to slide into. A look outside the board yields 0, the same
// code as a cell that does not exist; row 16 is one past the top of the reservoir.
TEST_F(Gravity, DiagonalPermissionAtTheBoardEdgeIsRefused) {
    EXPECT_FALSE(game->maySlideRight(4, 7));
    EXPECT_FALSE(game->maySlideLeft(4, 0));
    EXPECT_EQ(game->cellCodeAt(16, 0), 0);
    EXPECT_EQ(game->cellCodeAt(0, -1), 0);
}

// Row 3 of the level has gaps: columns 2..4 (wide) or column 3 alone (single).
struct GapCase {
    const char* name;
    std::vector<int> gapColumns;
    bool jumps;
};

class GapJump : public Gravity, public ::testing::WithParamInterface<GapCase> {
protected:
    void shape(sim::LevelSpec& spec) override {
        // A 0 in the level description removes the cell, so nothing can rest there.
        for (int c : GetParam().gapColumns) {
            spec.a[3][c] = 0;
        }
    }
};

// With only column 3 missing, the hole at (2,3) can be filled diagonally from (3,2) or (3,4). With
// columns 2 to 4 missing those cells are gone too, so the piece at (4,3) has to come straight down
// across the gap.
TEST_P(GapJump, PieceJumpsAGapOfTwoOrMoreCellsButNotASingleCell) {
    const GapCase& tc = GetParam();
    ASSERT_EQ(at(3, 3)->color, 0);
    ASSERT_TRUE(harness.setPiece(2, 3, -1));
    MySprite* above = at(4, 3)->sprite.get();

    game->runGravityPass();

    ASSERT_FALSE(isEmptyCell(2, 3));
    // A jump is recognised by its 0.01 s action. The whole board is searched, so the single-cell
    // case also proves that no other piece jumped, and the durations are compared with a tolerance
    // because they are floats.
    bool crossedAGap = false;
    for (const auto& line : GameScene::current->pieceRecords) {
        for (const Candy* piece : line) {
            for (const auto& action : piece->fallActions) {
                crossedAGap = crossedAGap || std::fabs(action->getDuration() - 0.01f) < 1e-6f;
            }
        }
    }
    EXPECT_EQ(crossedAGap, tc.jumps);
    if (tc.jumps) {
        EXPECT_EQ(at(2, 3)->sprite.get(), above);
        // The jump over the gap, 0.1 s for the one cell of fall, then the landing.
        ASSERT_EQ(at(2, 3)->fallActions.size(), 3u);
        EXPECT_FLOAT_EQ(at(2, 3)->fallActions[0]->getDuration(), 0.01f);
        EXPECT_FLOAT_EQ(at(2, 3)->fallActions[1]->getDuration(), 0.1f);
        // On screen: across the gap within the first frame, then one cell of fall
        // that ends on the landing cell by frame 7 (0.11 s).
        const float gapY = Utility::cellCentre(3, 3).y;
        const float landY = Utility::cellCentre(2, 3).y;
        // One frame lasts about 0.017 s, longer than the 0.01 s jump, so the sprite is already at
        // or below the gap but has not yet reached its new cell.
        harness.step(1);
        EXPECT_LE(above->getPositionY(), gapY);
        EXPECT_GT(above->getPositionY(), landY);
        harness.step(6);
        EXPECT_NEAR(above->getPositionY(), landY, 9.5f); // the landing hop is 9 high
        harness.wait(0.5);
        EXPECT_FLOAT_EQ(above->getPositionY(), landY);
    } else {
        EXPECT_NE(at(2, 3)->sprite.get(), above);
    }
    // The gap keeps code 0 and gets no sprite: a piece passes over it and is not stored there on
    // the way.
    EXPECT_EQ(at(3, 3)->color, 0);
    EXPECT_FALSE(at(3, 3)->sprite);
}

INSTANTIATE_TEST_SUITE_P(Gaps, GapJump,
                         ::testing::Values(GapCase{"WideGap", {2, 3, 4}, true},
                                           GapCase{"SingleCellGap", {3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives the reservoir two irregular columns, one missing entirely and one without its top cell, so
// that sliding and refilling can be tested against cells that do not exist.
class ReservoirShape : public Gravity {
protected:
    void shape(sim::LevelSpec& spec) override {
        for (int r = 8; r < 16; ++r) {
            spec.a[r][5] = 0; // column 5 has no reservoir
        }
        spec.a[15][1] = 0; // column 1's reservoir is one cell shorter
    }
};

TEST_F(ReservoirShape, CandidateInTheTopReservoirRowNeverSlides) {
    // (15, 0) could slide into the hole at (14, 1): the cell above the hole is no cell.
    ASSERT_TRUE(harness.setPiece(14, 1, -1));
    MySprite* top = at(15, 0)->sprite.get();
    game->runGravityPass();
    EXPECT_EQ(at(15, 0)->sprite.get(), top);
    // The hole stays open, which shows that the piece at (15,2) on the other side did not slide in
    // either.
    EXPECT_TRUE(isEmptyCell(14, 1));
}

// Rows 8 to 14 of column 1 are emptied and must all be refilled. Dealing must leave the missing
// cells at code 0 and without a sprite, or pieces would appear where the level has no cell.
TEST_F(ReservoirShape, OnlyExistingReservoirCellsAreRefilled) {
    for (int r = 8; r < 15; ++r) {
        ASSERT_TRUE(harness.setPiece(r, 1, -1));
    }
    game->dealReservoir();
    for (int r = 8; r < 15; ++r) {
        EXPECT_TRUE(at(r, 1)->sprite) << "row " << r;
    }
    for (int r = 8; r < 16; ++r) {
        EXPECT_EQ(at(r, 5)->color, 0) << "row " << r;
        EXPECT_FALSE(at(r, 5)->sprite) << "row " << r;
    }
    EXPECT_EQ(at(15, 1)->color, 0);
    EXPECT_FALSE(at(15, 1)->sprite);
}

// --- the whole road of a match, with the tick running -----------------------------------

TEST_F(Gravity, InputStaysOffFromDetectionUntilTheBoardHasSettled) {
    // A horizontal three of colour 5 on row 0, columns 0..2, in an otherwise run-free board.
    ASSERT_TRUE(harness.setPiece(0, 0, 5));
    ASSERT_TRUE(harness.setPiece(0, 1, 5));
    ASSERT_TRUE(harness.setPiece(0, 2, 5));
    GameScene::setInputEnabled(true);
    // SetUp switched input off, so it is switched on just before this. Letting the tick run means
    // the level finds the three by itself, without the test calling any pass.
    harness.holdTick(false);

    int detectedAt = -1, settledAt = -1;
    // Waits at most three seconds for two events in order: input going off, then coming back on.
    // The second is only looked for after the first, so input that is on at the start is not
    // mistaken for a settled board.
    for (int f = 1; f <= 3 * kFramesPerSecond && settledAt < 0; ++f) {
        harness.step(1);
        if (detectedAt < 0 && !GameScene::isInputEnabled()) {
            detectedAt = f;
        } else if (detectedAt >= 0 && GameScene::isInputEnabled()) {
            settledAt = f;
        }
    }
    ASSERT_GE(detectedAt, 1) << "the three was never found";
    ASSERT_GT(settledAt, 0) << "input never came back";
    // 0.32 s until gravity may start, then one cell of fall and its landing (0.3 s).
    EXPECT_GE(settledAt - detectedAt, framesFor(0.32 + 0.3) - 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(isEmptyCell(0, c));
    }
}

// Reaching the target score must keep input off after the board settles, until the result panel
// takes over.
TEST_F(Gravity, SettleKeepsInputOffOnceTheLevelIsWon) {
    ASSERT_TRUE(harness.setPiece(0, 0, -1));
    game->score = game->level().targetScore;
    game->boardTouch().lockSwap();
    game->runGravityPass();
    // The fall lasts 0.3 s, or 18 frames, and the search runs for 23, so -1 means input really
    // stayed off and not that the test stopped too early. The released swipe lock then proves that
    // the call-back did run.
    EXPECT_EQ(framesUntilInput(framesFor(0.3) + 5), -1);
    EXPECT_FALSE(game->boardTouch().swapLocked())
        << "moves remain, so the swipe lock is still released";

    // The second half calls the settle step directly with the panel showing and no moves left; the
    // score still meets the target, yet input has to come back.
    game->levelEnd().resultPanelShown = true;
    GameScene::movesLeft() = 0;
    game->onBoardSettled();
    EXPECT_TRUE(GameScene::isInputEnabled()) << "the result panel after the last move";
}

// Input is on at first so that the touch can select a piece, and the fatal check confirms that it
// did. It is then switched off, so all three results at the end must come from onBoardSettled().
TEST_F(Gravity, SettleReleasesTheSelectionAndTheSwipeLock) {
    GameScene::setInputEnabled(true);
    harness.touch(4, 4);
    ASSERT_EQ(game->boardTouch().selected(), model::at(4, 4));
    game->boardTouch().lockSwap();
    GameScene::setInputEnabled(false);
    game->onBoardSettled();
    EXPECT_TRUE(GameScene::isInputEnabled());
    EXPECT_EQ(game->boardTouch().selected(), std::nullopt);
    EXPECT_FALSE(game->boardTouch().swapLocked());
}

} // namespace
