// One play of a level: the object that owns its state. Today it holds the board (every
// cell's piece, ground and blocker); the scene's piece and cell records are views bound
// to its cells, so whatever the rules change is what the scene shows.
#pragma once

#include "game/level/board.h"

namespace model {

class Level {
public:
    Board& board() { return board_; }
    const Board& board() const { return board_; }
    Cell& cell(int row, int column) { return board_[row][column]; }
    const Cell& cell(int row, int column) const { return board_[row][column]; }

private:
    Board board_{};
};

} // namespace model
