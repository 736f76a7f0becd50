// Match detection on hand-made boards: which runs are found, which list each lands in
// and in what order, what breaks a run, and the small board helpers swap relies on.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;
using Line = std::vector<Cell>;
using Lines = std::vector<Line>;

// Row 0 is the bottom of the board and rows grow upwards. Rows 0 to 7 are the visible cells; the
// last test also reads row 8, which belongs to the reservoir. Callers here dereference the result
// without a null check, so they count on a piece record being there even for a cell that shows no
// piece.
Candy* at(int r, int c) {
    return GameScene::pieceAt(r, c);
}

// Takes a snapshot of the 64 visible colour codes, row 0 first and left to right within a row.
// Comparing two snapshots shows whether a pass changed any cell.
std::vector<int> colours() {
    std::vector<int> out;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            out.push_back(at(r, c)->color);
        }
    }
    return out;
}

// Both ends are included: horizontal(2, 2, 4) gives (2,2), (2,3), (2,4). The left-to-right order
// matters, because the lists are compared as vectors and the same cells in another order would
// fail.
Line horizontal(int row, int from, int to) {
    Line out;
    for (int c = from; c <= to; ++c) {
        out.emplace_back(row, c);
    }
    return out;
}

// The column comes first here, although the cells come out as (row, column): vertical(5, 3, 5)
// gives (3,5), (4,5), (5,5), from the bottom up. If to is below from, the result is empty.
Line vertical(int column, int from, int to) {
    Line out;
    for (int r = from; r <= to; ++r) {
        out.emplace_back(r, column);
    }
    return out;
}

// Appends the parts in the order given and keeps duplicates. The crossing cases need that: a piece
// that sits in both a vertical and a horizontal run is expected twice in the list of all matched
// cells.
Line join(std::initializer_list<Line> parts) {
    Line out;
    for (const Line& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Everything one pass leaves behind.
struct Lists {
    // The tables below and taken() fill these members by position, not by name. Adding or
    // reordering a member shifts each braced expectation, and since most members share a type the
    // compiler would often accept the wrong order.
    Lines threesAcross, threesUp, foursAcross, foursUp, fivePlus, tl;
    Line crossings, all;
};

Line cellsOf(const std::vector<model::Pos>& list) {
    Line out;
    for (const model::Pos p : list) {
        out.emplace_back(p.row, p.column);
    }
    return out;
}

// Copies each run into a plain vector of positions so that the overload above can convert it. One
// run becomes one inner list, and the order of runs and of cells within a run is kept.
Lines cellsOf(const std::vector<model::Run>& runs) {
    Lines out;
    for (const model::Run& run : runs) {
        out.push_back(cellsOf(std::vector<model::Pos>(run.begin(), run.end())));
    }
    return out;
}

// What the pass left in the level: its lists, and every matched cell (vertical runs
// first, then horizontal ones).
Lists taken() {
    // This refers to the level's own record of the latest pass, so taken() has to be called after
    // detection and before another pass. What it returns is a copy and stays valid afterwards.
    const model::Matches& m = GameScene::current->level().lastMatches();
    Line all = cellsOf(m.vertical);
    const Line across = cellsOf(m.horizontal);
    all.insert(all.end(), across.begin(), across.end());
    // The order must follow the members of Lists. The horizontal threes come from m.threes, the
    // horizontal fours from rowEliminators and the vertical fours from columnEliminators, while
    // runs of five or more in both directions share colorBombs.
    return {cellsOf(m.threes),         cellsOf(m.verticalThrees),
            cellsOf(m.rowEliminators), cellsOf(m.columnEliminators),
            cellsOf(m.colorBombs),     cellsOf(m.shapes),
            cellsOf(m.crossings),      all};
}

// One board with the lists a single pass should leave. Members left out of the expected braces are
// empty, so a plain {} says that nothing at all may match.
struct Case {
    const char* name;
    // Rows 7..0 (top first): '1'..'5' colours, '0' no piece, '6'..'8' items, 'b' colour
    // bomb, '-' an empty cell.
    std::vector<std::string> board;
    Lists expected;
    // An optional edit made after the board is painted, for things the characters cannot express,
    // such as a stone, a missing sprite or a frozen piece.
    std::function<void(sim::LevelHarness&)> extra = nullptr;
};

// One character per column, so each row text has to be eight characters long.
const std::string kNone = "00000000";

// Lets a case name only the rows it cares about and leaves the others without pieces. The board is
// written top row first, so row r goes to index 7 - r: row 2 lands at index 5. The row must be
// within 0 to 7, as the index is not checked, and if a row is given twice the later text wins.
std::vector<std::string> rows(std::vector<std::pair<int, std::string>> given) {
    std::vector<std::string> out(8, kNone);
    for (auto& [row, text] : given) {
        out[static_cast<std::size_t>(7 - row)] = text;
    }
    return out;
}

// Starts a level, lets it settle and then holds the tick, so that a painted board is examined only
// when a test calls the detection itself. Actions still advance when the harness steps with the
// tick held, which the timing test depends on.
class DetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.settings().soundOn = false;
        ASSERT_TRUE(harness.startLevelSpec(sim::LevelSpec(), 60));
        ASSERT_TRUE(harness.settle(10));
        harness.holdTick(true);
    }

    // Paints the board, applies the extra edit, runs one pass and stops what it
    // scheduled so cases do not leak into each other.
    Lists detect(const Case& k) {
        // Painting comes first because the extra edit alters pieces that are already on the
        // painted board.
        harness.setColors(k.board);
        if (k.extra) {
            k.extra(harness);
        }
        // Finding a run switches input off, so each case starts with it switched on, whatever the
        // case before it left behind.
        GameScene::setInputEnabled(true);
        Utility::detectOnLevel();
        Lists out = taken();
        // A found run leaves a delayed action on the board layer that would raise the gravity flag
        // later. Stopping it here keeps it out of the next case, and the lists have already been
        // copied by then.
        GameScene::boardLayer()->stopAllActions();
        // The pass may have switched input off, and with the scheduled action stopped the test has
        // to switch it back on itself.
        GameScene::setInputEnabled(true);
        return out;
    }

    sim::LevelHarness harness;
};

// Non-fatal checks with one label per list, so a run filed in the wrong place shows up in a single
// failure report both as missing from one list and as extra in another.
void expectLists(const Lists& got, const Lists& want) {
    EXPECT_EQ(got.threesAcross, want.threesAcross) << "horizontal threes";
    EXPECT_EQ(got.threesUp, want.threesUp) << "vertical threes";
    EXPECT_EQ(got.foursAcross, want.foursAcross) << "horizontal fours";
    EXPECT_EQ(got.foursUp, want.foursUp) << "vertical fours";
    EXPECT_EQ(got.fivePlus, want.fivePlus) << "five or more";
    EXPECT_EQ(got.tl, want.tl) << "T/L shapes";
    EXPECT_EQ(got.crossings, want.crossings) << "crossing pieces";
    EXPECT_EQ(got.all, want.all) << "all matched pieces";
}

// Length alone decides the list for a run that crosses nothing: three, four, or five and more,
// with separate lists per direction up to four. A row of eight is expected as one run of eight
// cells, not as several shorter runs that add up to it.
TEST_F(DetectionTest, RunsLandInTheListOfTheirLengthAndShape) {
    const Line h3 = horizontal(2, 2, 4);
    const Line v3 = vertical(5, 3, 5);
    const std::vector<Case> cases = {
        {"horizontal three", rows({{2, "00111000"}}), {{h3}, {}, {}, {}, {}, {}, {}, h3}},
        {"vertical three",
         rows({{3, "00000200"}, {4, "00000200"}, {5, "00000200"}}),
         {{}, {v3}, {}, {}, {}, {}, {}, v3}},
        {"horizontal four",
         rows({{0, "03333000"}}),
         {{}, {}, {horizontal(0, 1, 4)}, {}, {}, {}, {}, horizontal(0, 1, 4)}},
        {"vertical four at the top",
         rows({{4, "00000004"}, {5, "00000004"}, {6, "00000004"}, {7, "00000004"}}),
         {{}, {}, {}, {vertical(7, 4, 7)}, {}, {}, {}, vertical(7, 4, 7)}},
        {"horizontal five",
         rows({{6, "00555550"}}),
         {{}, {}, {}, {}, {horizontal(6, 2, 6)}, {}, {}, horizontal(6, 2, 6)}},
        {"eight across a row: one run, each piece once",
         rows({{3, "22222222"}}),
         {{}, {}, {}, {}, {horizontal(3, 0, 7)}, {}, {}, horizontal(3, 0, 7)}},
        {"eight up a column",
         std::vector<std::string>(8, "00010000"),
         {{}, {}, {}, {}, {vertical(3, 0, 7)}, {}, {}, vertical(3, 0, 7)}},
        {"two colours side by side are two runs",
         rows({{1, "11122200"}}),
         {{horizontal(1, 0, 2), horizontal(1, 3, 5)}, {}, {}, {}, {}, {}, {}, horizontal(1, 0, 5)}},
        {"a run ending at column 7 never joins the next row",
         rows({{0, "00000111"}, {1, "11100000"}}),
         {{horizontal(0, 5, 7), horizontal(1, 0, 2)},
          {},
          {},
          {},
          {},
          {},
          {},
          join({horizontal(0, 5, 7), horizontal(1, 0, 2)})}},
        {"a run ending at row 7 never joins the next column",
         rows({{0, "04000000"},
               {1, "04000000"},
               {2, "04000000"},
               {5, "40000000"},
               {6, "40000000"},
               {7, "40000000"}}),
         {{},
          {vertical(0, 5, 7), vertical(1, 0, 2)},
          {},
          {},
          {},
          {},
          {},
          join({vertical(0, 5, 7), vertical(1, 0, 2)})}},
        {"longer than three across and up",
         rows({{0, "30000000"},
               {1, "30000000"},
               {2, "30000000"},
               {3, "30000000"},
               {4, "30000000"},
               {7, "00111111"}}),
         {{},
          {},
          {},
          {},
          {horizontal(7, 2, 7), vertical(0, 0, 4)},
          {},
          {},
          join({vertical(0, 0, 4), horizontal(7, 2, 7)})}},
    };
    // The cases share one level. rows() spells out the unnamed rows as empty, so each paint covers
    // the whole board and nothing of the previous case's runs remains.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        expectLists(detect(k), k.expected);
    }
}

// A crossing pair leaves the lists of threes and fours and becomes one shape: the whole horizontal
// run, then the vertical run's cells from the bottom up without the shared one. In the first L
// that is 3 + 2 = 5 cells, with (2,2) also noted as the crossing. The list of all matched cells
// still holds both full runs, 6 entries with (2,2) twice. A run of five is the exception: it forms
// no shape and records no crossing.
TEST_F(DetectionTest, CrossingRunsBecomeOneShapeWithTheCrossingPieceApart) {
    const std::vector<Case> cases = {
        {"L: corner at the bottom left",
         rows({{2, "00111000"}, {3, "00100000"}, {4, "00100000"}}),
         {{},
          {},
          {},
          {},
          {},
          {join({horizontal(2, 2, 4), vertical(2, 3, 4)})},
          {{2, 2}},
          join({vertical(2, 2, 4), horizontal(2, 2, 4)})}},
        {"T: crossing in the middle of the top",
         rows({{3, "00030000"}, {4, "00030000"}, {5, "00333000"}}),
         {{},
          {},
          {},
          {},
          {},
          {join({horizontal(5, 2, 4), vertical(3, 3, 4)})},
          {{5, 3}},
          join({vertical(3, 3, 5), horizontal(5, 2, 4)})}},
        {"plus: the vertical run's pieces below and above the crossing",
         rows({{1, "00005000"}, {2, "00055500"}, {3, "00005000"}}),
         {{},
          {},
          {},
          {},
          {},
          {join({horizontal(2, 3, 5), Line{{1, 4}, {3, 4}}})},
          {{2, 4}},
          join({vertical(4, 1, 3), horizontal(2, 3, 5)})}},
        {"horizontal four crossed by a vertical three: six pieces, no row eliminator",
         rows({{4, "22220000"}, {5, "00200000"}, {6, "00200000"}}),
         {{},
          {},
          {},
          {},
          {},
          {join({horizontal(4, 0, 3), vertical(2, 5, 6)})},
          {{4, 2}},
          join({vertical(2, 4, 6), horizontal(4, 0, 3)})}},
        {"vertical four crossed by a horizontal three: no column eliminator",
         rows({{0, "00000040"}, {1, "00000444"}, {2, "00000040"}, {3, "00000040"}}),
         {{},
          {},
          {},
          {},
          {},
          {join({horizontal(1, 5, 7), Line{{0, 6}, {2, 6}, {3, 6}}})},
          {{1, 6}},
          join({vertical(6, 0, 3), horizontal(1, 5, 7)})}},
        {"a five crossed by a three stays a five; the three stays a three",
         rows({{2, "11111000"}, {3, "00100000"}, {4, "00100000"}}),
         {{},
          {vertical(2, 2, 4)},
          {},
          {},
          {horizontal(2, 0, 4)},
          {},
          {},
          join({vertical(2, 2, 4), horizontal(2, 0, 4)})}},
        {"an L beside an unrelated five still forms",
         rows({{0, "33300000"}, {1, "30000000"}, {2, "30000000"}, {7, "22222000"}}),
         {{},
          {},
          {},
          {},
          {horizontal(7, 0, 4)},
          {join({horizontal(0, 0, 2), vertical(0, 1, 2)})},
          {{0, 0}},
          join({vertical(0, 0, 2), horizontal(0, 0, 2), horizontal(7, 0, 4)})}},
        {"two shapes: listed in the order of their crossing pieces up the columns",
         rows({{0, "00000555"},
               {1, "00000005"},
               {2, "00000005"},
               {5, "44400000"},
               {6, "00400000"},
               {7, "00400000"}}),
         {{},
          {},
          {},
          {},
          {},
          {join({horizontal(5, 0, 2), vertical(2, 6, 7)}),
           join({horizontal(0, 5, 7), vertical(7, 1, 2)})},
          {{5, 2}, {0, 7}},
          join({vertical(2, 5, 7), vertical(7, 0, 2), horizontal(0, 5, 7), horizontal(5, 0, 2)})}},
    };
    // In the last case the two lists follow different orders. The shapes go by the column of the
    // crossing, so (5,2) comes before (0,7), while the horizontal runs among all matched cells go
    // by row, so row 0 comes before row 5.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        expectLists(detect(k), k.expected);
    }
}

// Horizontal runs are listed by row from the bottom and vertical runs by column from the left. The
// three on row 0 therefore precedes the one on row 1, although it starts further right.
TEST_F(DetectionTest, ListsKeepScanOrderRowsUpwardColumnsLeftToRight) {
    const Case k{"threes and fours in several rows and columns",
                 rows({{0, "00002220"},
                       {1, "11100000"},
                       {4, "30000003"},
                       {5, "30000003"},
                       {6, "30000003"},
                       {7, "03333000"}}),
                 {{horizontal(0, 4, 6), horizontal(1, 0, 2)},
                  {vertical(0, 4, 6), vertical(7, 4, 6)},
                  {horizontal(7, 1, 4)},
                  {},
                  {},
                  {},
                  {},
                  join({vertical(0, 4, 6), vertical(7, 4, 6), horizontal(0, 4, 6),
                        horizontal(1, 0, 2), horizontal(7, 1, 4)})}};
    expectLists(detect(k), k.expected);

    // Runs of five share one list for both directions, and there the horizontal run leads. The
    // list of all matched cells is the other way round, with vertical runs first, so the same two
    // runs appear in opposite orders within one expectation.
    const Case fives{"fives: the horizontal ones first, even above the vertical ones",
                     rows({{0, "40000000"},
                           {1, "40000000"},
                           {2, "40000000"},
                           {3, "40000000"},
                           {4, "40000000"},
                           {7, "00555550"}}),
                     {{},
                      {},
                      {},
                      {},
                      {horizontal(7, 2, 6), vertical(0, 0, 4)},
                      {},
                      {},
                      join({vertical(0, 0, 4), horizontal(7, 2, 6)})}};
    expectLists(detect(fives), fives.expected);
}

// Each breaker is placed where ignoring it would change the result. In 111111 a stone at column 2
// leaves two pieces on its left, too few to match, and three on its right, so only columns 3 to 5
// are expected. In 22622 each side is a mere pair, so nothing may be found.
TEST_F(DetectionTest, StonesItemsGapsEmptyCellsAndColourBombsBreakRuns) {
    auto stoneAt = [](int r, int c) {
        // The row and column are captured by value because the returned function runs later,
        // inside detect(), when the parameters of stoneAt no longer exist.
        return [r, c](sim::LevelHarness& h) { h.setStone(r, c, 2); };
    };
    // Produces a piece that keeps its colour code but has no sprite, which separates what
    // detection reads from the colour and what it reads from the sprite.
    auto noSpriteAt = [](int r, int c) {
        return [r, c](sim::LevelHarness&) {
            Candy* piece = at(r, c);
            // The sprite is detached from its parent before the pointer is dropped, since
            // afterwards the piece offers no way to reach it.
            piece->sprite->removeFromParent();
            piece->sprite = nullptr;
        };
    };
    const std::vector<Case> cases = {
        {"stone in the middle",
         rows({{3, "11111100"}}),
         {{horizontal(3, 3, 5)}, {}, {}, {}, {}, {}, {}, horizontal(3, 3, 5)},
         stoneAt(3, 2)},
        {"stone in a column",
         rows({{0, "50000000"}, {1, "50000000"}, {2, "50000000"}, {3, "50000000"}}),
         {{}, {vertical(0, 1, 3)}, {}, {}, {}, {}, {}, vertical(0, 1, 3)},
         stoneAt(0, 0)},
        {"level item", rows({{4, "22622000"}}), {}},
        {"three items never match", rows({{4, "77700000"}}), {}},
        {"gap (no piece)", rows({{5, "33033000"}}), {}},
        {"empty cell waiting for gravity", rows({{5, "33-33000"}}), {}},
        {"colour bomb between", rows({{6, "44b44000"}}), {}},
        {"three colour bombs never match", rows({{6, "bbb00000"}}), {}},
        {"a piece without a sprite does not start a run",
         rows({{1, "55550000"}}),
         {{horizontal(1, 1, 3)}, {}, {}, {}, {}, {}, {}, horizontal(1, 1, 3)},
         noSpriteAt(1, 0)},
        {"but it extends one (only the first piece's sprite is looked at)",
         rows({{1, "55500000"}}),
         {{horizontal(1, 0, 2)}, {}, {}, {}, {}, {}, {}, horizontal(1, 0, 2)},
         noSpriteAt(1, 2)},
        {"specials match by colour; frozen and chained pieces match",
         rows({{2, "33300000"}}),
         {{horizontal(2, 0, 2)}, {}, {}, {}, {}, {}, {}, horizontal(2, 0, 2)},
         [](sim::LevelHarness& h) {
             // The three cells already carry colour 3 from the paint. One is set again through the
             // longer form of setPiece, one becomes frozen (-1) and one chained (-2), and the run
             // must still be found whole.
             h.setPiece(2, 0, 3, 1);
             h.setKind(2, 1, -1);
             h.setKind(2, 2, -2);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        expectLists(detect(k), k.expected);
        // The edits set stones and kinds on the shared level, so both are put back on the whole
        // board (no stone, kind 1) instead of trusting the next paint to undo them.
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                harness.setStone(r, c, 0);
                harness.setKind(r, c, 1);
            }
        }
    }
}

// Covers the hand-over from detection to gravity. The pass switches input off at once but only
// schedules the gravity flag, and a board without a run must do neither.
TEST_F(DetectionTest, AFoundRunSwitchesInputOffAndRaisesTheGravityFlag032SecondsLater) {
    struct Timing {
        const char* name;
        std::vector<std::string> board;
        bool found;
    };
    const Timing cases[] = {
        {"a run", rows({{2, "00111000"}}), true},
        {"no run", rows({{2, "00110110"}}), false},
    };
    for (const Timing& k : cases) {
        SCOPED_TRACE(k.name);
        harness.setColors(k.board);
        // Actions, input and the flag are all set to a known state first. The count of running
        // actions checked below is only meaningful if the board layer starts with none.
        GameScene::boardLayer()->stopAllActions();
        GameScene::setInputEnabled(true);
        GameScene::current->gravityGoAhead = false;
        const auto before = colours();

        Utility::detectOnLevel();
        EXPECT_EQ(GameScene::isInputEnabled(), !k.found);
        EXPECT_EQ(GameScene::boardLayer()->getNumberOfRunningActions(), k.found ? 1u : 0u);
        // 19 frames are 0.317 s, 20 frames 0.333 s.
        harness.step(19);
        // The delay is 0.32 s, which lies between frame 19 and frame 20, so the flag must still be
        // down here and be raised by exactly one more step.
        EXPECT_FALSE(GameScene::current->gravityGoAhead);
        harness.step(1);
        EXPECT_EQ(GameScene::current->gravityGoAhead, k.found);
        // Nothing on the board changed.
        EXPECT_EQ(colours(), before);
        GameScene::setInputEnabled(true);
        GameScene::current->gravityGoAhead = false;
    }
}

// Asks about a colour that is not on the board at that cell. Equal neighbours are counted outwards
// in a line and the cell itself adds one: at (0,2), colour 3 finds rows 1 and 2 above it, 2 + 1 =
// 3, which is enough. At (4,7), colour 4 finds only row 3 below it, 1 + 1 = 2, which is not.
TEST_F(DetectionTest, WouldAColourCompleteARunAtACell) {
    harness.setColors(rows({{0, "22022000"},
                            {1, "00300000"},
                            {2, "00300000"},
                            {3, "00000004"},
                            {4, "00000000"},
                            {5, "00000000"},
                            {6, "10000004"},
                            {7, "10000004"}}));
    struct Chain {
        int row, column, colour;
        bool completes;
    };
    const Chain cases[] = {
        {0, 2, 2, true},   // fills the hole of 22.22
        {0, 2, 3, true},   // under the 3s of rows 1 and 2
        {0, 2, 1, false},  // no neighbour of that colour
        {0, 2, 0, false},  // colour 0 never completes anything
        {0, 2, -1, false}, // nor a negative code
        {0, 2, 6, false},  // nor an item
        {0, 2, 12, false}, // nor a colour bomb
        {5, 0, 1, true},   // column 0: nothing to the left, the 1s of rows 6 and 7 above
        {4, 0, 1, false},  // the gap at (5, 0) stops the walk up
        {5, 7, 4, true},   // column 7: nothing to the right, the 4s of rows 6 and 7 above
        {4, 7, 4, false},  // one 4 below, the gap above: two in a line, not three
    };
    for (const Chain& k : cases) {
        // These cases have no names, so the trace prints the cell and the colour to identify the
        // one that failed.
        SCOPED_TRACE(::testing::Message() << k.row << "," << k.column << " colour " << k.colour);
        EXPECT_EQ(Utility::completesLineAt(k.row, k.column, k.colour), k.completes);
    }
}

// A cell passes only if its row and column are both within 0 to 7 and a piece is drawn there. The
// cases step one past each edge, and (0,1) is inside the board but holds no piece.
TEST_F(DetectionTest, OnlyVisibleCellsWithADrawnPieceCanBeSwapped) {
    harness.setColors(rows({{0, "10000000"}, {7, "00000001"}}));
    struct Valid {
        int row, column;
        bool valid;
    };
    const Valid cases[] = {{0, 0, true},   {7, 7, true},  {0, 1, false}, {-1, 0, false},
                           {0, -1, false}, {8, 0, false}, {0, 8, false}, {8, 7, false}};
    for (const Valid& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.row << "," << k.column);
        EXPECT_EQ(Utility::hasPieceShown(k.row, k.column), k.valid);
    }
    // A reservoir cell holds a drawn piece, yet it is not a swappable cell.
    ASSERT_TRUE(at(8, 0)->sprite);
}

} // namespace
