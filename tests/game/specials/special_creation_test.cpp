// Which match shape makes which special, on which piece, with which frame — through the
// real swipe, tick and clearing path — and the two conversions and the new level item.
#include "tests/game/specials/specials_fixture.h"

#include "game/core/constants.h"

namespace {

using specialstest::frameAt;
using specialstest::isEmpty;
using specialstest::SpecialsTest;

// Each test paints a board on which one colour appears just where the test puts it, releases the
// tick or swipes, then steps frame by frame until a special or a gap shows up. A piece that was
// swapped into a straight run takes the special; without a swap the first piece of the run does,
// and in a T or L the crossing does. The conversion tests skip matching and call giveSpecial
// directly, so they need no running clock. The item tests at the end call placeLevelItem and
// search the top row, row 7.
class SpecialCreation : public SpecialsTest {
protected:
    // Lets the tick resolve what is on the board and waits for a special at (r, c).
    bool specialAppearsAt(int r, int c) {
        // Nothing matches while the tick is held, so it has to be released before the wait.
        harness.holdTick(false);
        // The lambda looks up the piece again on each frame, because clearing and falling can
        // change what stands at (r, c). It accepts any non-zero special, so callers check the kind
        // themselves. The wait gives up after 3 s, which is 180 frames.
        return stepUntil([&] { return GameScene::pieceAt(r, c)->specialType != 0; });
    }
};

TEST_F(SpecialCreation, SwappedHorizontalFourBecomesColumnEliminatorOnTheSwappedPiece) {
    // Row 2 reads 3 3 _ 3 with a 3 above the gap: the swipe down completes four.
    paint(3, {{2, 0, 3, 0}, {2, 1, 3, 0}, {2, 3, 3, 0}, {3, 2, 3, 0}});
    // The tick can run before the swipe because there is no run of three yet. The gap at (2,2)
    // holds a 4: without 3 the palette is 1, 2, 4, 5, and index (2 + 2 * 2) % 4 = 2 picks its
    // third colour.
    harness.holdTick(false);
    harness.swipe(3, 2, sim::Direction::Down);
    ASSERT_TRUE(specialAppearsAt(2, 2));
    const Candy* p = GameScene::pieceAt(2, 2);
    EXPECT_EQ(p->specialType, isles::kSpecialColumn);
    EXPECT_EQ(p->color, 3);
    EXPECT_EQ(frameAt(2, 2), "column3.png");
    // (2,0) is the piece that would take the special if this four had formed without a swap, so it
    // shows that the swap decided the place.
    EXPECT_EQ(GameScene::pieceAt(2, 0)->specialType, 0) << "only one piece of the run";
}

// One run that forms without a swap, and the special expected from it. colourAfter equals colour
// except for the colour bomb, whose piece changes from 3 to 12.
struct CascadeCase {
    const char* name;
    int colour;
    std::vector<std::pair<int, int>> run;
    int specialRow, specialColumn; // where the special must land
    int kind;
    const char* frame;
    int colourAfter;
};

class CascadeSpecial : public SpecialCreation, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CascadeSpecial, RunFormedWithoutSwapMakesItsSpecialOnTheFirstPiece) {
    const CascadeCase& k = GetParam();
    std::vector<Cell> cells;
    for (const auto& [r, c] : k.run) {
        cells.push_back({r, c, k.colour, 0});
    }
    // Leaving the run's colour out of the background keeps neighbouring cells from lengthening the
    // run or adding a second one, which would change the kind of special.
    paint(k.colour, cells);
    // This has to be set before the tick is released, since the run is judged as a cascade or a
    // swap when it is resolved. As a cascade, the special goes to the first piece of the run.
    game->swapMade = false;
    ASSERT_TRUE(specialAppearsAt(k.specialRow, k.specialColumn));
    const Candy* p = GameScene::pieceAt(k.specialRow, k.specialColumn);
    EXPECT_EQ(p->specialType, k.kind);
    EXPECT_EQ(p->color, k.colourAfter);
    EXPECT_EQ(frameAt(k.specialRow, k.specialColumn), k.frame);
    EXPECT_EQ(p->sprite->getTag(), k.colourAfter) << "a piece sprite's tag is its colour";
}

// An eliminator works across the run that made it: a horizontal four gives a column eliminator and
// a vertical four a row eliminator. Row 0 is the bottom, so the first piece of the vertical run is
// the one at row 2. The L also has five pieces, but no five in a line, so it makes a T/L bomb at
// (2,2), where its row and column meet, and not a colour bomb.
INSTANTIATE_TEST_SUITE_P(Shapes, CascadeSpecial,
                         ::testing::Values(CascadeCase{"HorizontalFourLeftmost",
                                                       3,
                                                       {{2, 0}, {2, 1}, {2, 2}, {2, 3}},
                                                       2,
                                                       0,
                                                       isles::kSpecialColumn,
                                                       "column3.png",
                                                       3},
                                           CascadeCase{"VerticalFourBottom",
                                                       5,
                                                       {{2, 5}, {3, 5}, {4, 5}, {5, 5}},
                                                       2,
                                                       5,
                                                       isles::kSpecialRow,
                                                       "row5.png",
                                                       5},
                                           CascadeCase{"FiveMakesColourBomb",
                                                       3,
                                                       {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}},
                                                       4,
                                                       1,
                                                       isles::kSpecialColorBomb,
                                                       "12.png",
                                                       12},
                                           CascadeCase{"LShapeOnCrossing",
                                                       2,
                                                       {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {4, 2}},
                                                       2,
                                                       2,
                                                       isles::kSpecialTL,
                                                       "tandl_2.png",
                                                       2}),
                         [](const ::testing::TestParamInfo<CascadeCase>& info) {
                             // GoogleTest builds the test name from this string, so names must be
                             // unique within the suite and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(SpecialCreation, TShapeMadeBySwapAtItsStemStillBombsTheCrossing) {
    // Row 2 holds 3 3 3 (held back by the paused tick), the stem (3,1) and a 3 at (4,0)
    // that the swipe right brings to (4,1): a T whose crossing (2,1) was not swapped.
    harness.holdTick(true);
    // Row 2 is already a complete three here. With a running tick it would be cleared as a plain
    // match before the swipe could add the column (2,1), (3,1), (4,1).
    paint(3, {{2, 0, 3, 0}, {2, 1, 3, 0}, {2, 2, 3, 0}, {3, 1, 3, 0}, {4, 0, 3, 0}});
    harness.swipe(4, 0, sim::Direction::Right);
    // The exchange plays out while the tick is still held, so the whole T is in place when
    // specialAppearsAt releases it.
    harness.wait(0.2);
    ASSERT_TRUE(specialAppearsAt(2, 1));
    EXPECT_EQ(GameScene::pieceAt(2, 1)->specialType, isles::kSpecialTL);
    EXPECT_EQ(frameAt(2, 1), "tandl_3.png");
}

TEST_F(SpecialCreation, FrozenFirstPieceOfACascadeFourIsNeverMadeSpecial) {
    paint(3, {{2, 0, 3, 0}, {2, 1, 3, 0}, {2, 2, 3, 0}, {2, 3, 3, 0}});
    // Kind -1 freezes the cell. It is set after painting and sits under (2,0), the piece that a
    // cascade four would otherwise turn into a special.
    ASSERT_TRUE(harness.setKind(2, 0, -1));
    game->swapMade = false;
    harness.holdTick(false);
    // The gap at (2,3) lasts only until pieces fall into it. stepUntil tests before each frame, so
    // it stops while the gap is still there.
    ASSERT_TRUE(stepUntil([] { return isEmpty(2, 3); })) << "the run is cleared";
    // The whole row is checked to show that the special is not handed on to another piece of the
    // run when the first one cannot take it.
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(GameScene::pieceAt(2, c)->specialType, 0) << "column " << c;
    }
    EXPECT_EQ(GameScene::pieceAt(2, 0)->color, 3) << "the frozen piece stays where it is";
}

TEST_F(SpecialCreation, SpecialInARunFiresBeforeTheNewSpecialIsAsked) {
    // The leftmost piece of a cascade four is already a row eliminator: it fires (its
    // row goes) and, having lost its sprite, is not turned into a column eliminator.
    paint(3, {{2, 0, 3, 1}, {2, 1, 3, 0}, {2, 2, 3, 0}, {2, 3, 3, 0}});
    game->swapMade = false;
    harness.holdTick(false);
    ASSERT_TRUE(stepUntil([] { return isEmpty(2, 3); }));
    // Columns 4 to 7 are not part of the run, so their being empty proves that the row eliminator
    // fired. An empty (2,0) proves that no new special was put there.
    for (int c = 0; c < 8; ++c) {
        EXPECT_TRUE(isEmpty(2, c)) << "row 2 column " << c;
    }
}

// --- conversions without a match ----------------------------------------------------

TEST_F(SpecialCreation, ConversionDuringPlayAddsEightHundredAndKeepsMoves) {
    paint(3);
    GameScene::movesLeft() = 7;
    game->moveBonusActive = false;
    const int before = game->score;
    Candy* p = GameScene::pieceAt(4, 4);
    const int colour = p->color;
    // giveSpecial changes the piece in place, so p stays valid for the checks below and no frame
    // has to run.
    game->level().giveSpecial(model::at(4, 4), isles::kSpecialRow, colour, game->events());
    EXPECT_EQ(game->score, before + 800);
    EXPECT_EQ(GameScene::movesLeft(), 7);
    EXPECT_EQ(p->specialType, isles::kSpecialRow);
    EXPECT_EQ(p->color, colour);
    EXPECT_EQ(frameAt(4, 4), "row" + std::to_string(colour) + ".png");
    EXPECT_EQ(soundsHeard("sound/specialgenrate.ogg"), 0) << "no burst during play";
}

TEST_F(SpecialCreation, MoveBonusConversionsTakeAMoveEachUntilNoneIsLeft) {
    paint(3);
    GameScene::movesLeft() = 2;
    game->moveBonusActive = true;
    const int before = game->score;
    const std::array<std::pair<int, int>, 3> cells{{{1, 1}, {4, 4}, {6, 6}}};
    // Two moves pay for the first two conversions and the count then stays at 0 instead of going
    // negative. The third conversion still happens and still scores, which makes 3 * 800 = 2400
    // points but two burst sounds.
    const std::array<int, 3> movesAfter{1, 0, 0};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Candy* p = GameScene::current->pieceRecords[cells[i].first][cells[i].second];
        // The position comes from the record itself, not from the indices used to find it, so the
        // call addresses the cell where that piece says it stands.
        game->level().giveSpecial(model::at(p->row, p->column), isles::kSpecialColumn, p->color,
                                  game->events());
        EXPECT_EQ(GameScene::movesLeft(), movesAfter[i]) << "conversion " << i;
        EXPECT_EQ(p->specialType, isles::kSpecialColumn);
    }
    EXPECT_EQ(game->score, before + 3 * 800);
    EXPECT_EQ(soundsHeard("sound/specialgenrate.ogg"), 2) << "the last one shows no burst";
    game->moveBonusActive = false;
}

TEST_F(SpecialCreation, MoveBonusLeavesAnExistingSpecialAsItIs) {
    paint(3, {{4, 4, 2, isles::kSpecialTL}});
    GameScene::movesLeft() = 3;
    game->moveBonusActive = true;
    // A row eliminator is asked for on a T/L bomb, so an overwrite would show as a changed kind.
    // The move is still taken, from 3 to 2.
    game->level().giveSpecial(model::at(4, 4), isles::kSpecialRow, 2, game->events());
    EXPECT_EQ(GameScene::movesLeft(), 2);
    EXPECT_EQ(GameScene::pieceAt(4, 4)->specialType, isles::kSpecialTL);
    game->moveBonusActive = false;
}

// --- a new level item in the top row -------------------------------------------------

class NewItem : public SpecialsTest {
protected:
    // The slot for a kind is at index kind - 1, so item 6 is at index 5.
    void shape(sim::LevelSpec& spec) override { spec.target_2[5] = 3; } // three of item 6

    // The painted background uses colours 1 to 5 only, so a 6 in this row can only have come from
    // placeLevelItem.
    int itemsInTopRow() const {
        int n = 0;
        for (int c = 0; c < 8; ++c) {
            n += GameScene::pieceAt(7, c)->color == 6 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(NewItem, PlacedInTheTopRowWhileTheTargetNeedsMore) {
    paint(3);
    ASSERT_EQ(itemsInTopRow(), 0);
    game->placeLevelItem(6);
    ASSERT_EQ(itemsInTopRow(), 1);
    // The column is not fixed by the test, so the item is searched for along the row.
    for (int c = 0; c < 8; ++c) {
        if (GameScene::pieceAt(7, c)->color == 6) {
            EXPECT_EQ(frameAt(7, c), "target_6.png");
            EXPECT_EQ(GameScene::pieceAt(7, c)->specialType, 0);
        }
    }
}

TEST_F(NewItem, NoneWhenTheTargetIsCompleteOrTheItemIsNotATargetKind) {
    paint(3);
    for (auto& slot : game->targetBoard().slots()) {
        // Slots can be empty, so the pointer is tested before its kind is read. Setting remaining
        // to 0 makes the target complete without collecting anything.
        if (slot && slot->kind == 6) {
            slot->remaining = 0;
        }
    }
    game->placeLevelItem(6);
    game->placeLevelItem(7);
    game->placeLevelItem(3);
    EXPECT_EQ(itemsInTopRow(), 0);
}

TEST_F(NewItem, TopRowWithoutPiecesPlacesNothingAndSaysSoInsteadOfLoopingForever) {
    paint(3);
    for (int c = 0; c < 8; ++c) {
        // Colour -1 takes the piece out of the cell, which leaves no column in the top row where
        // an item could go.
        ASSERT_TRUE(harness.setPiece(7, c, -1));
    }
    // Emptying the event list here means that the log lines counted below come from placeLevelItem
    // and not from the setup.
    harness.takeEvents();
    game->placeLevelItem(6);
    int logLines = 0;
    for (const std::string& e : harness.takeEvents()) {
        // rfind with position 0 matches only at the start of the string, so this counts log events
        // that mention item 6. Exactly one is expected, so a message per failed try would fail the
        // test.
        logLines += e.rfind("log ", 0) == 0 && e.find("item 6") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(logLines, 1);
    EXPECT_EQ(itemsInTopRow(), 0);
}

} // namespace
