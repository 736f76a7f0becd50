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
    // Copy what the board rules found into the shared lists: the horizontal runs of
    // three and four, the vertical ones with the runs of five or more, the T/L shapes
    // with their crossing pieces.
    static void createhorizontalList(const model::Matches& found);
    static void createVerticalList(const model::Matches& found);
    static void createTLlist(const model::Matches& found);

    // The full pass: fills every shared match list; when anything matched, switches
    // input off and raises fill_Matrix 0.32 s later.
    static void detectHorz_VertMatches();
    // The same pass over a given plain board (the hint search's trial exchanges).
    static void detectOn(const std::array<std::array<model::Cell, 8>, 16>& board);
    // What one pass found, as the scene keeps it: the shared match lists, and when
    // anything matched, input off and gravity's go-ahead 0.32 s later.
    static void showDetection(const model::Matches& found);
    static bool has_ChainatColumnRow(int row, int column, int color);
    static bool check_valid_RowColumn_Swap(int row, int column);
    static engine::Vec2 get_X_and_Y(int row, int column);

    static std::vector<engine::RefPtr<Candy>> all_CandyMatches;
    static bool fill_Matrix;
};
