// Match detection over the visible board and the small board helpers used all over
// the gameplay: would a colour complete a run, is a cell a drawn piece, and where a
// cell's centre lies on screen.
#pragma once

#include "game/core/candy.h"
#include "platform/base/ref.h"
#include "platform/base/types.h"

#include <array>
#include <vector>

namespace model {
struct Cell;
struct Matches;
} // namespace model

class Utility {
public:
    // The full pass on the level being played (the level keeps what it found); when
    // anything matched, switches input off and raises gravity's go-ahead 0.32 s later.
    static void detectOnLevel();
    // The same pass over a given plain board (the hint search's trial exchanges): true
    // when the exchange makes a run.
    static bool detectOn(const std::array<std::array<model::Cell, 8>, 16>& board);
    // What follows a pass that found runs: input off and gravity's go-ahead 0.32 s later.
    static void showDetection(const model::Matches& found);
    static bool completesLineAt(int row, int column, int color);
    static bool hasPieceShown(int row, int column);
    static engine::Vec2 cellCentre(int row, int column);

    // The board's shift to the right, in half cells, of the level on screen: the "gap" of
    // the last level file that gave one. Leaving a level puts it back to 0.
    static int boardOffset;
};
