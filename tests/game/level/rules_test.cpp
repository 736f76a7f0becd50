// The plain board rules on small text boards, without the engine: which runs detection
// finds and in what list and order, the fall plan (straight, slides, gap jumps), the
// swaps the player may make, the hint pair and the standing-line test.
#include "game/level/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using model::Board;
using model::Pos;
using Cells = std::vector<std::pair<int, int>>;

// Rows top first. '1'..'8' colours, 'b' colour bomb, '#' stone, '-' empty cell, ' '
// gap, 'f' frozen piece of colour 1, 'u' a colour 1 piece without its picture. With
// eight strings the reservoir stays empty cells; sixteen strings give it too.
Board board(const std::vector<std::string>& rowsTopFirst) {
    Board b;
    for (auto& row : b) {
        for (model::Cell& cell : row) {
            cell = {model::kEmpty, 0, 1, 0, false};
        }
    }
    const int top = static_cast<int>(rowsTopFirst.size()) - 1;
    for (int i = 0; i <= top; ++i) {
        const int r = top - i;
        for (int c = 0; c < 8 && c < static_cast<int>(rowsTopFirst[i].size()); ++c) {
            model::Cell& cell = b[r][c];
            const char ch = rowsTopFirst[i][c];
            cell.drawn = true;
            if (ch >= '1' && ch <= '8') {
                cell.color = ch - '0';
            } else if (ch == 'b') {
                cell.color = model::kColourBomb;
                cell.special = model::code(model::Special::ColourBomb);
            } else if (ch == '#') {
                cell.color = model::kStone;
                cell.stone = 1;
            } else if (ch == 'f') {
                cell.color = 1;
                cell.kind = -1;
            } else if (ch == 'u') {
                cell.color = 1;
                cell.drawn = false;
            } else if (ch == ' ') {
                cell = {model::kNoPiece, 0, 0, 0, false};
            } else {
                cell.color = model::kEmpty;
                cell.drawn = false;
            }
        }
    }
    return b;
}

Cells cells(const std::vector<Pos>& list) {
    Cells out;
    for (Pos p : list) {
        out.emplace_back(p.row, p.column);
    }
    return out;
}

std::vector<Cells> cells(const std::vector<model::Run>& runs) {
    std::vector<Cells> out;
    for (const model::Run& run : runs) {
        out.push_back(cells(std::vector<Pos>(run.begin(), run.end())));
    }
    return out;
}

// No line of three and no swap that makes one: colour (r + 2c) mod 5 + 1.
const std::vector<std::string> kNoRuns = {"35241352", "24135241", "13524135", "52413524",
                                          "41352413", "35241352", "24135241", "13524135"};

// kNoRuns with the cells of `overlay` (rows top first, '.' keeps) put over it.
std::vector<std::string> over(const std::vector<std::string>& overlay) {
    std::vector<std::string> rows = kNoRuns;
    for (std::size_t i = 0; i < overlay.size(); ++i) {
        for (std::size_t c = 0; c < overlay[i].size(); ++c) {
            if (overlay[i][c] != '.') {
                rows[i][c] = overlay[i][c];
            }
        }
    }
    return rows;
}

// Only row 0 (and row 1) changed.
std::vector<std::string> bottom(const std::string& row0, const std::string& row1 = "........") {
    return over(
        {"........", "........", "........", "........", "........", "........", row1, row0});
}

// --- detection ----------------------------------------------------------------------------

struct DetectionCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Cells> threes, verticalThrees, rowEliminators, columnEliminators, colorBombs,
        shapes;
    Cells crossings;
};

class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, SortsEveryRunIntoItsListInScanOrder) {
    const DetectionCase& k = GetParam();
    model::Matches m;
    model::findMatches(board(k.rows), m);
    EXPECT_EQ(cells(m.threes), k.threes);
    EXPECT_EQ(cells(m.verticalThrees), k.verticalThrees);
    EXPECT_EQ(cells(m.rowEliminators), k.rowEliminators);
    EXPECT_EQ(cells(m.columnEliminators), k.columnEliminators);
    EXPECT_EQ(cells(m.colorBombs), k.colorBombs);
    EXPECT_EQ(cells(m.shapes), k.shapes);
    EXPECT_EQ(cells(m.crossings), k.crossings);
}

// The boards are kNoRuns with a few cells changed (row 0 is the last string).
INSTANTIATE_TEST_SUITE_P(
    Boards, Detection,
    ::testing::Values(
        DetectionCase{"NoRunLeavesEveryListEmpty", kNoRuns, {}, {}, {}, {}, {}, {}, {}},
        DetectionCase{"RowOfEightIsOneLongRun",
                      bottom("33333333"),
                      {},
                      {},
                      {},
                      {},
                      {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}},
                      {},
                      {}},
        DetectionCase{"TwoColoursInOneRowAreTwoThrees",
                      bottom("44455523"),
                      {{{0, 0}, {0, 1}, {0, 2}}, {{0, 3}, {0, 4}, {0, 5}}},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {}},
        DetectionCase{"RunEndingAtTheRightEdgeDoesNotJoinTheNextRow",
                      bottom(".....222", "222....."),
                      {{{0, 5}, {0, 6}, {0, 7}}, {{1, 0}, {1, 1}, {1, 2}}},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {}},
        DetectionCase{"FourAcrossIsARowEliminator",
                      bottom("2222...."),
                      {},
                      {},
                      {{{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
                      {},
                      {},
                      {},
                      {}},
        DetectionCase{"VerticalFourIsAColumnEliminator",
                      over({"........", "........", "........", "........", ".......1", ".......1",
                            ".......1", ".......1"}),
                      {},
                      {},
                      {},
                      {{{0, 7}, {1, 7}, {2, 7}, {3, 7}}},
                      {},
                      {},
                      {}},
        // An L: three across in row 0 from column 0, three up column 0. The corner is the
        // crossing; the shape lists the horizontal run, then the other vertical cells.
        DetectionCase{"CornerOfAnLIsTheCrossingOfOneShape",
                      over({"........", "........", "........", "........", "........", "1.......",
                            "1.......", "111....."}),
                      {},
                      {},
                      {},
                      {},
                      {},
                      {{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}}},
                      {{0, 0}}},
        // A horizontal four crossed in its second cell by a vertical three (a T).
        DetectionCase{"FourCrossedByAThreeIsAShapeAndNoEliminator",
                      over({"........", "........", "........", "........", "........", "..2.....",
                            "..2.....", ".2222..."}),
                      {},
                      {},
                      {},
                      {},
                      {},
                      {{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 2}}},
                      {{0, 2}}},
        DetectionCase{"UndrawnFirstPieceStartsNoRunAndTheScanGoesOn",
                      bottom("u111...."),
                      {{{0, 1}, {0, 2}, {0, 3}}},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {}},
        DetectionCase{"StonesEmptiesItemsAndBombsBreakRuns",
                      bottom("11#11-11", "336b3383"),
                      {},
                      {},
                      {},
                      {},
                      {},
                      {},
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectionLists, PieceInBothRunsIsListedInBothScans) {
    model::Matches m;
    model::findMatches(board(over({"........", "........", "........", "........", "........",
                                   "1.......", "1.......", "111....."})),
                       m);
    EXPECT_EQ(cells(m.horizontal), (Cells{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(cells(m.vertical), (Cells{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(m.any());
}

TEST(DetectionLists, ReusedBuffersStartEachPassEmpty) {
    model::Matches m;
    model::findMatches(board(bottom("33333333")), m);
    ASSERT_EQ(m.colorBombs.size(), 1u);
    model::findMatches(board(kNoRuns), m);
    EXPECT_FALSE(m.any());
    EXPECT_TRUE(m.colorBombs.empty());
}

// --- falls --------------------------------------------------------------------------------

struct FallCase {
    const char* name;
    std::vector<std::string> before; // 16 rows, top first
    std::vector<std::string> after;
    std::vector<model::StepKind> kinds; // kinds of the steps in order
};

class Falls : public ::testing::TestWithParam<FallCase> {};

std::vector<std::string> colourRows(const Board& b) {
    std::vector<std::string> out;
    for (int r = model::kRows - 1; r >= 0; --r) {
        std::string line;
        for (const model::Cell& cell : b[r]) {
            line += cell.color >= 1 && cell.color <= 8 ? char('0' + cell.color)
                    : cell.color == model::kStone      ? '#'
                    : cell.color == model::kNoPiece    ? ' '
                                                       : '-';
        }
        out.push_back(line);
    }
    return out;
}

TEST_P(Falls, SettlesTheBoardWithTheStepsOfTheGravityPass) {
    const FallCase& k = GetParam();
    Board b = board(k.before);
    std::vector<model::FallStep> steps;
    model::planFalls(b, steps);
    EXPECT_EQ(colourRows(b), k.after);
    std::vector<model::StepKind> kinds;
    for (const model::FallStep& s : steps) {
        kinds.push_back(s.kind);
    }
    EXPECT_EQ(kinds, k.kinds);
}

const std::vector<std::string> kEmptyReservoir(8, "--------");

std::vector<std::string>
withReservoir(std::vector<std::string> visible,
              const std::vector<std::string>& reservoir = kEmptyReservoir) {
    visible.insert(visible.begin(), reservoir.begin(), reservoir.end());
    return visible;
}

using K = model::StepKind;
INSTANTIATE_TEST_SUITE_P(
    Boards, Falls,
    ::testing::Values(
        // Column 0: a hole in row 0 under two pieces; both come down one cell, bottom first.
        FallCase{"ColumnComesDownTogether",
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "3-------", "2-------", "--------"}),
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "--------", "3-------", "2-------"}),
                 {K::Fall, K::Fall}},
        // A stone on (1, 1) over a hole in (0, 1): the piece in (1, 0) slides right into it
        // (the hole cannot be reached straight down).
        FallCase{"PieceSlidesPastAStoneIntoTheHoleUnderIt",
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "--------", "4#------", "1-------"}),
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "--------", "-#------", "14------"}),
                 {K::SlideRight}},
        // Rows 1 and 2 of columns 0 and 1 are gaps: the piece above crosses them to the
        // empty cell in row 0.
        FallCase{"PieceJumpsAGapTwoCellsHigh",
                 withReservoir({"--------", "--------", "--------", "--------", "2-------",
                                "  ------", "  ------", "--------"}),
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "  ------", "  ------", "2-------"}),
                 {K::GapJump}},
        FallCase{"PieceOverAGapDownToTheBottomStays",
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "2-------", "  ------", "  ------"}),
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "2-------", "  ------", "  ------"}),
                 {}},
        FallCase{"FrozenPieceHoldsThePiecesAboveIt",
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "3-------", "f-------", "--------"}),
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "3-------", "1-------", "--------"}),
                 {}},
        FallCase{"ReservoirRefillsTheBoard",
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "--------", "--------", "--------"},
                               {"--------", "--------", "--------", "--------", "--------",
                                "--------", "--------", "5-------"}),
                 withReservoir({"--------", "--------", "--------", "--------", "--------",
                                "--------", "--------", "5-------"}),
                 std::vector<K>(8, K::Fall)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallSteps, GapJumpCrossesTheGapThenFallsTheLastCell) {
    // Column 0 has a two-cell gap (rows 1 and 2) with a gap beside it in column 1 and an
    // empty cell under it; the piece in row 3 crosses to row 0.
    Board b = board(withReservoir({"--------", "--------", "--------", "--------", "2-------",
                                   "  ------", "  ------", "--------"}));
    std::vector<model::FallStep> steps;
    model::planFalls(b, steps);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, K::GapJump);
    EXPECT_EQ(steps[0].from, (Pos{3, 0}));
    EXPECT_EQ(steps[0].to, (Pos{0, 0}));
    EXPECT_EQ(steps[0].cells, 2);
}

TEST(FallSteps, OnlyExistingReservoirCellsAreHoles) {
    Board b = board(withReservoir(kNoRuns, {"35241352", "24135241", "13524135", "52413524",
                                            "41352413", "35241352", "24135241", "-  -----"}));
    EXPECT_EQ(cells(model::reservoirHoles(b)),
              (Cells{{8, 0}, {8, 3}, {8, 4}, {8, 5}, {8, 6}, {8, 7}}));
}

// --- swaps, hints, standing lines ----------------------------------------------------------

struct SwapCase {
    const char* name;
    std::vector<std::string> rows;
    Pos a, b;
    bool legal;
};

class Swaps : public ::testing::TestWithParam<SwapCase> {};

TEST_P(Swaps, TheGameWouldAcceptExactlyTheseSwaps) {
    const SwapCase& k = GetParam();
    EXPECT_EQ(model::isLegalSwap(board(k.rows), k.a, k.b), k.legal);
}

// Row 0 "11224135": exchanging (0, 2) with the colour 1 above it makes a line of three.
// at12 and at02 replace those two cells.
std::vector<std::string> lineAfterSwap(char at12, char at02) {
    std::vector<std::string> rows = bottom("11224135");
    rows[6][2] = at12;
    rows[7][2] = at02;
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, Swaps,
    ::testing::Values(
        SwapCase{"MakesALine", lineAfterSwap('1', '2'), {0, 2}, {1, 2}, true},
        SwapCase{"MakesNoLine", kNoRuns, {0, 0}, {0, 1}, false},
        SwapCase{"FrozenPieceNeverMoves", lineAfterSwap('f', '2'), {0, 2}, {1, 2}, false},
        SwapCase{"StoneNeverMoves", lineAfterSwap('#', '2'), {0, 2}, {1, 2}, false},
        SwapCase{"UndrawnPieceNeverMoves", lineAfterSwap('u', '2'), {0, 2}, {1, 2}, false},
        SwapCase{"ColourBombWithAnyColour", lineAfterSwap('b', '2'), {0, 2}, {1, 2}, true},
        SwapCase{"ColourBombNotWithAnItem", lineAfterSwap('b', '6'), {0, 2}, {1, 2}, false},
        SwapCase{"ReservoirIsOutOfReach", kNoRuns, {7, 0}, {8, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Swaps, TwoSpecialsAlwaysSwap) {
    Board b = board(kNoRuns);
    b[0][0].special = model::code(model::Special::Row);
    b[0][1].special = model::code(model::Special::TL);
    EXPECT_TRUE(model::isLegalSwap(b, {0, 0}, {0, 1}));
    EXPECT_FALSE(model::isLegalSwap(b, {0, 1}, {0, 2}));
}

TEST(Swaps, ListedSwapsAreTheLegalOnesBottomRowFirst) {
    const auto swaps = model::legalSwaps(board(lineAfterSwap('1', '2')));
    ASSERT_FALSE(swaps.empty());
    for (const auto& [a, b] : swaps) {
        EXPECT_TRUE(model::isLegalSwap(board(lineAfterSwap('1', '2')), a, b));
    }
    EXPECT_TRUE(model::legalSwaps(board(kNoRuns)).empty());
}

TEST(Hints, LastPairFoundWinsAndOnlyPlainCellsAreSearched) {
    Pos first, second;
    EXPECT_FALSE(model::findHintPair(board(kNoRuns), first, second));
    // Two swaps make lines: (0, 2) up, and (5, 7) up, which brings the 4 of row 6 onto
    // the two 4s below it in column 7. The later one is the hint.
    std::vector<std::string> rows = lineAfterSwap('1', '2');
    rows[1][7] = '4';
    rows[4][7] = '4';
    Board b = board(rows);
    ASSERT_TRUE(model::findHintPair(b, first, second));
    EXPECT_EQ(first, (Pos{5, 7}));
    EXPECT_EQ(second, (Pos{6, 7}));
    // Ice under the later pair takes it out of the search: the first pair is found.
    b[5][7].kind = 2;
    ASSERT_TRUE(model::findHintPair(b, first, second));
    EXPECT_EQ(first, (Pos{0, 2}));
    EXPECT_EQ(second, (Pos{1, 2}));
}

TEST(StandingRun, NeedsThreeInALineWhoseFirstPieceIsDrawn) {
    EXPECT_FALSE(model::hasStandingRun(board(kNoRuns)));
    std::vector<std::string> rows = kNoRuns;
    rows[7] = "11124135";
    EXPECT_TRUE(model::hasStandingRun(board(rows)));
    rows[7] = "u1124135";
    EXPECT_FALSE(model::hasStandingRun(board(rows)));
}

TEST(Deal, HandsOutOnlyPlainUnblockedPieces) {
    std::vector<std::string> rows = kNoRuns;
    rows[7] = "1#6b-f 3";
    const Cells dealt = cells(model::dealtCells(board(rows)));
    // Row 0: the colour 1 at 0 and the colour 3 at 7; the stone, item, bomb, empty cell,
    // frozen piece and gap are not dealt.
    EXPECT_EQ(Cells(dealt.begin(), dealt.begin() + 2), (Cells{{0, 0}, {0, 7}}));
    EXPECT_EQ(dealt.size(), 2u + 7u * 8u);
}

} // namespace

namespace {

// The trials the hint search makes: a colour bomb's pair is taken without exchanging
// colours, an exchange is tried otherwise, and within one index the search stops at
// the first pair that matches.
TEST(HintTrials, BombPairsAreNotExchangedAndEachIndexStopsAtItsFirstMatch) {
    std::vector<std::string> rows = lineAfterSwap('1', '2');
    Board b = board(rows);
    const auto trials = model::hintTrials(b);
    ASSERT_FALSE(trials.empty());
    EXPECT_TRUE(trials.front().exchanged);
    // Index 0: (0, 0)-(1, 0) up, (0, 0)-(0, 1) across, (0, 1)-(1, 1), (1, 0)-(1, 1),
    // then (0, 2)-(1, 2) matches and index 0 ends; index 1 starts with (1, 0)-(2, 0).
    int firstMatch = -1;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        if (trials[i].matches) {
            firstMatch = static_cast<int>(i);
            break;
        }
    }
    ASSERT_GE(firstMatch, 0);
    EXPECT_EQ(trials[firstMatch].first, (Pos{0, 2}));
    EXPECT_EQ(trials[firstMatch].second, (Pos{1, 2}));
    EXPECT_EQ(trials[firstMatch + 1].first, (Pos{1, 0}));
    EXPECT_EQ(trials[firstMatch + 1].second, (Pos{2, 0}));

    b[3][3] = {model::kColourBomb, model::code(model::Special::ColourBomb), 1, 0, true};
    bool sawBomb = false;
    for (const model::HintTrial& t : model::hintTrials(b)) {
        if (t.first == Pos{3, 3} || t.second == Pos{3, 3}) {
            sawBomb = true;
            EXPECT_FALSE(t.exchanged);
            EXPECT_TRUE(t.matches);
        }
    }
    EXPECT_TRUE(sawBomb);
}

} // namespace
