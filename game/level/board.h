// The board of one level as plain values: 16 rows of 8 cells (rows 0..7 visible, row 0
// at the bottom; rows 8..15 the reservoir the refills come from), cell places, and the
// runs detection lists.
#pragma once

#include "game/level/pieces.h"

#include <array>
#include <cstdint>

namespace model {

// One cell of the board: the piece on it and the ground under it (codes in pieces.h).
struct Cell {
    int color = kNoPiece; // the colour code: stone, empty, no piece, 1..5, items, bomb
    int special = 0;      // the Special code of the piece
    int kind = kGap;      // the cell code: gap, plain, ice under, locked
    int stone = 0;        // blocker code of a visible cell (0 none)
    bool drawn = false;   // the piece is on the board (the view shows it)
    bool badge = false;   // the piece carries a collect badge
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Board = std::array<std::array<Cell, kColumns>, kRows>;

struct Pos {
    std::int8_t row = 0;
    std::int8_t column = 0;
    friend bool operator==(const Pos&, const Pos&) = default;
};

// A run (or a T/L shape) in the order detection lists its cells; never more than a full
// row and a full column.
struct Run {
    std::array<Pos, kColumns + kVisibleRows> cells{};
    std::uint8_t size = 0;

    void push(Pos p) { cells[size++] = p; }
    bool contains(Pos p) const;
    const Pos* begin() const { return cells.data(); }
    const Pos* end() const { return cells.data() + size; }
    const Pos& front() const { return cells[0]; }
};

constexpr Pos at(int row, int column) {
    return Pos{static_cast<std::int8_t>(row), static_cast<std::int8_t>(column)};
}
constexpr bool isVisible(int row, int column) {
    return row >= 0 && row < kVisibleRows && column >= 0 && column < kColumns;
}
constexpr bool isOnBoard(int row, int column) {
    return row >= 0 && row < kRows && column >= 0 && column < kColumns;
}

} // namespace model
