// The greedy policy playing for combination targets on hand-set boards: it swaps a colour
// bomb with the special a target asks for instead of firing it on a plain piece, keeps
// the bomb while such a target is open, and spends it when the level is nearly out of
// moves or no other move is left.
#include "bot/policy.h"

#include "game/objectives/target_kinds.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using model::Pos;

// Every cell exists and holds a drawn plain piece; the colours step by two along a row
// and by one up a column, so nothing stands in a line and no swap of two plain pieces
// makes one.
model::Board quietBoard() {
    model::Board board;
    for (int r = 0; r < model::kRows; ++r) {
        for (int c = 0; c < model::kColumns; ++c) {
            board[r][c] = model::Cell{1 + (r + 2 * c) % 5, 0, 1, 0, true};
        }
    }
    return board;
}

void put(model::Board& board, int row, int column, int special) {
    model::Cell& cell = board[row][column];
    cell.special = special;
    if (special == model::code(model::Special::ColourBomb)) {
        cell.color = model::kColourBomb;
    }
}

constexpr Pos kBomb{0, 0};

// The quiet board with a colour bomb in its bottom-left corner.
model::Board boardWithBomb() {
    model::Board board = quietBoard();
    put(board, kBomb.row, kBomb.column, model::code(model::Special::ColourBomb));
    return board;
}

bool movesBomb(const bot::Swap& s) {
    return s.first == kBomb || s.second == kBomb;
}

bool sameSwap(const bot::Swap& s, Pos a, Pos b) {
    return (s.first == a && s.second == b) || (s.first == b && s.second == a);
}

bot::Goals goalsFor(int kind, int movesLeft = 30) {
    bot::Goals goals;
    if (kind != 0) {
        goals.remaining[kind] = 1;
    }
    goals.movesLeft = movesLeft;
    return goals;
}

// A colour bomb at (0,0) with a plain piece above it at (1,0) and, at (0,1), the special
// each combination target asks for. Firing the bomb on the plain piece clears more of
// the board, so without a combination target the bot does that.
TEST(GreedyCombos, SwapsTheBombWithTheSpecialTheTargetAsksFor) {
    const struct {
        int partner;
        int kind;
    } cases[] = {
        {model::code(model::Special::Row), model::kTargetBombLine},
        {model::code(model::Special::Column), model::kTargetBombLine},
        {model::code(model::Special::TL), model::kTargetBombTL},
        {model::code(model::Special::ColourBomb), model::kTargetBombBomb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        model::Board board = boardWithBomb();
        put(board, 0, 1, c.partner);
        // Make the plain partner's colour the commonest, so a bomb on it looks best.
        const int plain = board[1][0].color;
        for (int r = 2; r < model::kVisibleRows; r += 3) {
            for (int col = 2; col < model::kColumns; col += 3) {
                board[r][col].color = plain;
            }
        }
        std::mt19937 rng(3);
        const auto combo = bot::choose(board, goalsFor(c.kind), bot::Policy::Greedy, rng);
        ASSERT_TRUE(combo);
        EXPECT_TRUE(sameSwap(*combo, {0, 0}, {0, 1}));
        // The look-ahead plays both swaps by the level's rules: the bomb with the special
        // (every piece of a colour turned and fired, or every piece hit) clears more than
        // the bomb on the commonest plain colour.
        const bot::Outcome withSpecial =
            bot::simulate(board, {model::at(0, 0), model::at(0, 1)}, goalsFor(0));
        const bot::Outcome withPlain =
            bot::simulate(board, {model::at(0, 0), model::at(1, 0)}, goalsFor(0));
        EXPECT_GT(withSpecial.cleared, withPlain.cleared);
        EXPECT_GT(withPlain.cleared, 0);
    }
    EXPECT_EQ(bot::comboKind(model::code(model::Special::Row), model::code(model::Special::Column)),
              model::kTargetLineLine);
    EXPECT_EQ(bot::comboKind(model::code(model::Special::TL), model::code(model::Special::Row)),
              model::kTargetTLLine);
    EXPECT_EQ(bot::comboKind(model::code(model::Special::TL), model::code(model::Special::TL)),
              model::kTargetTLTL);
    EXPECT_EQ(bot::comboKind(model::code(model::Special::ColourBomb), 0), 0);
}

// With a bomb combination open and only a plain piece beside the bomb, the bot makes a
// plain line and keeps the bomb; with few moves left, or no other move, it fires it.
TEST(GreedyCombos, KeepsTheBombUntilMovesRunShort) {
    model::Board board = boardWithBomb();
    // A line of three on row 5 when (5,3) and (6,3) swap.
    const int colour = board[5][1].color;
    board[5][2].color = colour;
    board[6][3].color = colour;
    ASSERT_NE(board[5][3].color, colour);
    const struct {
        int kind;
        int movesLeft;
        bool firesBomb;
    } cases[] = {
        {model::kTargetBombBomb, 30, false},
        {model::kTargetBombTL, 30, false},
        {model::kTargetBombLine, 30, false},
        {model::kTargetBombBomb, 2, true},
        {0, 30, true}, // no combination open: the bomb is the best move
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", moves " << c.movesLeft);
        std::mt19937 rng(5);
        const auto swap =
            bot::choose(board, goalsFor(c.kind, c.movesLeft), bot::Policy::Greedy, rng);
        ASSERT_TRUE(swap);
        EXPECT_EQ(movesBomb(*swap), c.firesBomb);
    }
    // Nothing but the bomb can move: it is spent rather than the bot standing still.
    std::mt19937 rng(5);
    const auto swap =
        bot::choose(boardWithBomb(), goalsFor(model::kTargetBombBomb), bot::Policy::Greedy, rng);
    ASSERT_TRUE(swap);
    EXPECT_TRUE(movesBomb(*swap));
}

// A vertical four whose row eliminator is left beside the colour bomb is worth more than
// firing the bomb while a bomb and line combination is open.
TEST(GreedyCombos, LeavesTheWantedSpecialBesideTheBomb) {
    model::Board board = boardWithBomb();
    // Swapping (0,1) and (0,2) stands a four in column 1, rows 0..3; its special stays
    // at the swapped cell (0,1), next to the bomb.
    const int colour = board[2][1].color;
    board[1][1].color = colour;
    board[3][1].color = colour;
    board[0][2].color = colour;
    ASSERT_NE(board[0][1].color, colour);
    const bot::Goals goals = goalsFor(model::kTargetBombLine);
    std::mt19937 rng(9);
    const auto swap = bot::choose(board, goals, bot::Policy::Greedy, rng);
    ASSERT_TRUE(swap);
    EXPECT_TRUE(sameSwap(*swap, {0, 1}, {0, 2}));
    const bot::Outcome o = bot::simulate(board, *swap, goals);
    EXPECT_EQ(o.linesMade, 1);
    EXPECT_EQ(o.wantedPairs, 1);
    const auto plain = bot::choose(board, goalsFor(0), bot::Policy::Greedy, rng);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(movesBomb(*plain));
}

} // namespace
