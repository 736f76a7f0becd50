// What each special does when it fires, on hand-made boards with the tick held so no
// gravity refills the board behind the test: exactly which cells go, chain reactions,
// the colour bomb's delayed rays, and the clear presentation.
#include "tests/game/specials/specials_fixture.h"

#include "game/core/constants.h"
#include "game/core/utility.h"

namespace {

using specialstest::expectClearedExactly;
using specialstest::isEmpty;
using specialstest::SpecialsTest;

using SpecialEffect = SpecialsTest;

// Specials are fired on painted boards, by a direct call or a swipe, and the visible cells are
// then compared with a rule for which ones must be empty. Direct firing clears cells within the
// call, so those tests look at the board without running a frame; the colour bomb's rays need the
// clock. A special hit by another one fires in turn, so the expected area is the union of their
// areas. Sounds are counted from the events since the last paint, which empties the list. The last
// tests check popups, praise points, the shake and splash names.
TEST_F(SpecialEffect, RowEliminatorClearsExactlyItsRow) {
    paint(3, {{3, 4, 1, isles::kSpecialRow}});
    game->fireSpecial(isles::kSpecialRow, 3, 4);
    expectClearedExactly([](int r, int) { return r == 3; });
    EXPECT_FALSE(GameScene::current->gravityGoAhead) << "gravity waits for the beams";
}

TEST_F(SpecialEffect, ColumnEliminatorHitInARowFiresToo) {
    paint(3, {{3, 4, 1, isles::kSpecialRow}, {3, 6, 2, isles::kSpecialColumn}});
    game->fireSpecial(isles::kSpecialRow, 3, 4);
    // The column eliminator at (3,6) lies in the fired row and adds its own column: 8 + 8 - 1 = 15
    // cells.
    expectClearedExactly([](int r, int c) { return r == 3 || c == 6; });
}

TEST_F(SpecialEffect, FrozenSpecialInTheRowLosesItsIceFiresAndIsClearedByItsOwnEffect) {
    paint(3, {{3, 4, 1, isles::kSpecialRow}, {3, 1, 2, isles::kSpecialColumn}});
    // The freeze comes after paint, and the special under it stays a column eliminator.
    ASSERT_TRUE(harness.setKind(3, 1, -1));
    game->fireSpecial(isles::kSpecialRow, 3, 4);
    EXPECT_EQ(GameScene::cellAt(3, 1)->kind, 1) << "the ice is gone";
    // The row's hit takes the ice and sets the special off; the column it clears runs through
    // (3,1) again and this time removes the piece. Both lines are therefore fully empty, with no
    // cell left at the crossing.
    expectClearedExactly([](int r, int c) { return r == 3 || c == 1; });
}

TEST_F(SpecialEffect, GravityComesBackAfterTheRowHold) {
    paint(3, {{3, 4, 1, isles::kSpecialRow}});
    game->fireSpecial(isles::kSpecialRow, 3, 4);
    // The two waits bracket the hold: gravity is still off after 0.5 s and back on by 0.6 s. A
    // change to the length of the beams has to stay in that window or move these numbers.
    harness.wait(0.5);
    EXPECT_FALSE(GameScene::current->gravityGoAhead);
    harness.wait(0.1);
    EXPECT_TRUE(GameScene::current->gravityGoAhead);
}

// up and down set the reach on both axes, and up does not count its last cell: the square runs
// from row - down to row + up - 1, and likewise for columns. For Middle, row 4 with up 2 and down
// 1 gives 3 to 5; for BigMiddle, row 3 with up 3 and down 2 gives 1 to 5.
struct SquareCase {
    const char* name;
    int row, column;
    int up, down;
    int firstRow, lastRow, firstColumn, lastColumn; // the cleared square, clipped to the board
};

class SquareEffect : public SpecialsTest, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(SquareEffect, ClearsOnlyTheCellsOfTheSquareOnTheBoard) {
    const SquareCase& k = GetParam();
    // A plain piece in the middle: the bomb itself has already gone.
    paint(3);
    // explodeSquare is called directly instead of through fireSpecial, so no bomb piece stands in
    // the square to go off a second time and one sound is expected.
    game->level().explodeSquare(model::at(k.row, k.column), k.up, k.down, game->events());
    expectClearedExactly([&](int r, int c) {
        return r >= k.firstRow && r <= k.lastRow && c >= k.firstColumn && c <= k.lastColumn;
    });
    EXPECT_EQ(soundsHeard("sound/bombexplode.ogg"), 1);
}

// The corners test the clipping: at (0,0) the square would span -1 to 1 and keeps 0 to 1, and at
// (7,7) it would span 6 to 8 and keeps 6 to 7, so four cells go instead of nine.
INSTANTIATE_TEST_SUITE_P(Squares, SquareEffect,
                         ::testing::Values(SquareCase{"Corner", 0, 0, 2, 1, 0, 1, 0, 1},
                                           SquareCase{"Middle", 4, 4, 2, 1, 3, 5, 3, 5},
                                           SquareCase{"TopRightCorner", 7, 7, 2, 1, 6, 7, 6, 7},
                                           SquareCase{"BigMiddle", 3, 3, 3, 2, 1, 5, 1, 5}),
                         [](const ::testing::TestParamInfo<SquareCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SpecialEffect, TLBombStillOnTheBoardFiresAgainWhenItsSquareReachesIt) {
    paint(3, {{4, 4, 1, isles::kSpecialTL}});
    // fireSpecial does not remove the bomb first, so its own square finds it at (4,4) and sets it
    // off again. The second blast covers the same nine cells, so it shows in the sound count and
    // not in the cleared area.
    game->fireSpecial(isles::kSpecialTL, 4, 4);
    expectClearedExactly([](int r, int c) { return r >= 3 && r <= 5 && c >= 3 && c <= 5; });
    EXPECT_EQ(soundsHeard("sound/bombexplode.ogg"), 2) << "once per firing";
}

TEST_F(SpecialEffect, ChainReactionRunsDepthFirstThroughAColumnReachedByARow) {
    // The row at 1 reaches a T/L bomb at (1, 6), whose square reaches a column
    // eliminator at (2, 7): row 1, the square around (1, 6) and column 7 go.
    paint(3, {{1, 0, 1, isles::kSpecialRow},
              {1, 6, 2, isles::kSpecialTL},
              {2, 7, 4, isles::kSpecialColumn}});
    game->fireSpecial(isles::kSpecialRow, 1, 0);
    // The three areas overlap: row 1 gives 8 cells, the square adds 6 and column 7 adds 5, which
    // makes 19. Column 7 goes only if the chain gets past the bomb, because the row alone does not
    // reach (2,7).
    expectClearedExactly(
        [](int r, int c) { return r == 1 || (r >= 0 && r <= 2 && c >= 5 && c <= 7) || c == 7; });
}

// The timings that the swap tests wait on, counted from the end of the swipe: rays start after
// about 0.15 s and land about 0.8 s later, at 0.95 s.
class ColourBombSwap : public SpecialsTest {
protected:
    static constexpr double kCombination = 0.15; // the exchange before the combination fires
    static constexpr double kRays = 0.8;         // a ray's flight
};

TEST_F(ColourBombSwap, PlainRedPartnerRemovesEveryRedPieceWhenTheRaysArrive) {
    // No red on the board except: the partner at (3,4), three plain reds and a red row
    // eliminator at (6,1).
    paint(5, {{3, 3, 12, isles::kSpecialColorBomb},
              {3, 4, 5, 0},
              {0, 0, 5, 0},
              {5, 5, 5, 0},
              {7, 7, 5, 0},
              {6, 1, 5, isles::kSpecialRow}});
    // The swipe exchanges the two pieces, so the bomb fires from (3,4) and its red partner stands
    // on (3,3).
    harness.swipe(3, 3, sim::Direction::Right);
    harness.wait(kCombination + 0.05);
    EXPECT_TRUE(isEmpty(3, 4)) << "the bomb itself goes when it fires";
    // This brings the clock to 0.2 + 0.65 = 0.85 s, shortly before the rays land, so the red
    // pieces must still be there. The next wait goes to 1.0 s, just past the landing.
    harness.wait(kRays - 0.15);
    for (auto [r, c] : std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {7, 7}, {6, 1}}) {
        EXPECT_FALSE(isEmpty(r, c)) << "red at " << r << "," << c << " before its ray lands";
    }
    harness.wait(0.15);
    // The bomb's cell, the red pieces, and row 6 of the red row eliminator, which fired
    // instead of being hit.
    expectClearedExactly([](int r, int c) {
        return (r == 3 && (c == 3 || c == 4)) || (r == 0 && c == 0) || (r == 5 && c == 5) ||
               (r == 7 && c == 7) || r == 6;
    });
    EXPECT_EQ(soundsHeard("sound/match5.ogg"), 1);
}

TEST_F(ColourBombSwap, TwoBombsHitEveryPieceOnceAndFireNoSpecial) {
    paint(3, {{3, 3, 12, isles::kSpecialColorBomb},
              {3, 4, 12, isles::kSpecialColorBomb},
              {6, 1, 2, isles::kSpecialTL},
              {1, 6, 4, isles::kSpecialRow},
              {5, 5, 6, 0}});
    // Kind 3 is a cell with ice that takes several hits. One hit leaves 2, so a second ray to the
    // same cell would show as 1. Unlike the frozen kind -1, this ice does not protect its piece,
    // which is cleared with the rest.
    ASSERT_TRUE(harness.setKind(2, 2, 3));
    harness.takeEvents();
    harness.swipe(3, 3, sim::Direction::Right);
    harness.wait(kCombination + kRays + 0.1);
    EXPECT_EQ(GameScene::pieceAt(5, 5)->color, 6) << "level items stay";
    EXPECT_TRUE(GameScene::pieceAt(5, 5)->sprite);
    EXPECT_EQ(GameScene::cellAt(2, 2)->kind, 2) << "ice takes one hit";
    expectClearedExactly([](int r, int c) { return !(r == 5 && c == 5); });
    EXPECT_EQ(soundsHeard("sound/bombexplode.ogg"), 0) << "the T/L bomb was cleared, not fired";
}

TEST_F(SpecialEffect, RayToAPieceWithoutSpriteRunsNoCallBack) {
    // Colour -1 leaves (4,4) without a sprite for the ray to hit.
    paint(3, {{4, 4, -1, 0}});
    bool called = false;
    game->animateRay(4, 4, 0, 0, engine::CallFunc::create([&] { called = true; }));
    // One second outlasts the 0.8 s flight of a ray, so a callback that was merely late would also
    // be caught.
    harness.wait(1.0);
    EXPECT_FALSE(called);
}

// --- clear presentation ---------------------------------------------------------------

TEST_F(SpecialEffect, BlastShowsTheSwapOrCascadePopupAndItsColourSplash) {
    struct Case {
        bool swapMade;
        const char* popup;
    };
    for (const Case& k : {Case{true, "70.png"}, Case{false, "120.png"}}) {
        paint(3);
        // The flag picks the popup, 70 for a swap and 120 for a cascade, but the praise points
        // rise by 70 in both cases.
        game->swapMade = k.swapMade;
        const int praise = game->levelEnd().praisePoints;
        // Counted after painting and anew in each pass, so sprites from the setup or from the
        // previous blast do not disturb the difference of two.
        const std::size_t before = GameScene::boardLayer()->getChildrenCount();
        game->blast(4, 4, 1);
        EXPECT_EQ(game->levelEnd().praisePoints, praise + 70);
        EXPECT_EQ(soundsHeard("sound/match2.wav"), 1);
        // The popup and the splash join the layer.
        EXPECT_EQ(GameScene::boardLayer()->getChildrenCount(), before + 2) << k.popup;
        harness.takeEvents();
    }
}

TEST_F(SpecialEffect, ClearedColourBombShowsNoPopupAndAddsNoPraise) {
    paint(3, {{4, 4, 12, isles::kSpecialColorBomb}});
    const int praise = game->levelEnd().praisePoints;
    // hitPiece empties the cell at once, with no frame run, and for a colour bomb it skips the
    // popup, praise and match sound that blast gives a coloured piece.
    game->hitPiece(GameScene::pieceAt(4, 4));
    EXPECT_TRUE(isEmpty(4, 4));
    EXPECT_EQ(game->levelEnd().praisePoints, praise);
    EXPECT_EQ(soundsHeard("sound/match2.wav"), 0);
}

TEST_F(SpecialEffect, TouchDuringATLBlastShakeLeavesTheBoardInPlace) {
    paint(3, {{4, 4, 1, isles::kSpecialTL}});
    game->blast(4, 4, 1, isles::kSpecialTL);
    // Two frames are about 0.033 s, less than the 0.072 s of one shake move, so the layer is off
    // its resting place. The assertion below makes sure that the touch really falls in the middle
    // of the shake.
    harness.step(2); // part-way through the first shake move
    ASSERT_NE(GameScene::boardLayer()->getPosition().x, 0.0f);
    harness.touch(0, 0);
    harness.release();
    harness.wait(0.5); // the shake (5 x 0.072 s) runs to its end
    // The shake lasts 0.36 s, so it has ended by now. The layer must be back at exactly zero,
    // since an offset left over would shift the whole board.
    EXPECT_EQ(GameScene::boardLayer()->getPosition().x, 0.0f);
    EXPECT_EQ(GameScene::boardLayer()->getPosition().y, 0.0f);
}

// Colour 3 is purple in its own right, while 0, 12 and -1 get purple as the fallback; 12 is the
// colour bomb's colour and -1 that of an emptied cell. The function is static, so the test needs
// no running game.
TEST(MatchSpriteName, ColoursNameTheirSplashAndAnythingElseIsPurple) {
    const std::vector<std::pair<int, std::string>> table{
        {1, "orange"}, {2, "yellow"}, {3, "purple"},  {4, "blue"},
        {5, "red"},    {0, "purple"}, {12, "purple"}, {-1, "purple"}};
    for (const auto& [colour, name] : table) {
        EXPECT_EQ(GameScene::colourFrameName(colour), name) << colour;
    }
}

} // namespace
