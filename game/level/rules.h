// The board rules on plain values: the runs detection finds with the specials they make,
// swap legality, the fall plan of the gravity pass, the hint-pair search, the
// standing-run test and the re-deal. Nothing here knows about sprites, actions or the
// engine; the scene asks these rules and animates what they decide.
#pragma once

#include "game/level/board.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace model {

// Everything one detection pass finds, in the list orders clearing relies on.
struct Matches {
    std::vector<Pos> horizontal; // every cell of a horizontal run, rows bottom up
    std::vector<Pos> vertical;   // every cell of a vertical run, columns left to right
    std::vector<Run> threes;     // horizontal runs of three (candyhorizonatallist)
    std::vector<Run> verticalThrees;
    std::vector<Run> rowEliminators;    // horizontal runs of exactly four
    std::vector<Run> columnEliminators; // vertical runs of exactly four
    std::vector<Run> colorBombs;        // runs of five or more
    std::vector<Run> shapes;            // crossing T and L shapes
    std::vector<Pos> crossings;         // where each T/L shape's special appears

    bool any() const { return !horizontal.empty() || !vertical.empty(); }
    void clear();
};

// One detection pass over the visible board. `out` keeps its buffers between calls, so
// a caller that reuses it allocates nothing once warm.
void findMatches(const Board& board, Matches& out);

// A line of three of one plain colour on the visible board whose first cell is drawn.
bool hasStandingRun(const Board& board);

// Would the colours of the two cells, exchanged, leave a run of three anywhere on the
// visible board (the swap's own test; specials and colour bombs aside)?
bool swapMakesRun(const Board& board, Pos a, Pos b);

// Would a piece of `colour` at (row, column) stand in a line of three or more on the
// visible board, across or up and down?
bool completesLine(const Board& board, int row, int column, int colour);

// What swapping the piece at `a` with its neighbour at `b` does.
enum class SwapKind : std::uint8_t {
    Blocked,     // nothing at all: off the board, no piece, a stone, frozen or chained
    BombOnItem,  // a colour bomb against a level item: refused without a move
    ColourBomb,  // a colour bomb with anything else: it fires at its partner's colour
    TwoSpecials, // two specials set each other off
    Match,       // the exchange makes a line
    NoMatch,     // no line: the pieces go there and back, no move spent
};
SwapKind classifySwap(const Board& board, Pos a, Pos b);

// The colour a swap that makes a line hands a colour bomb fired by its clearing: the
// colour of the line found by reading the exchanged board row by row from the bottom
// (column 0 of every row with a line through it, else the first line of the lowest row).
int swapRunColour(const Board& board, Pos a, Pos b);

// The swap the player may make and that costs a move: a colour bomb with anything but a
// level item, two specials, or an exchange that makes a run.
bool isLegalSwap(const Board& board, Pos a, Pos b);

// Every accepted swap, (row, column) to its upper or right neighbour, bottom row first.
std::vector<std::pair<Pos, Pos>> legalSwaps(const Board& board);

// The hint search: pairs of plain cells (no ice, no stone) that both hold a piece,
// tried upward then across, the last pair found wins; false when there is none.
bool findHintPair(const Board& board, Pos& first, Pos& second);
// Whether a hinted pair leaves the player a move. A colour bomb beside a level item is
// hinted although the swap is refused; when the board has no accepted swap at all, that
// hint would rock for ever with nothing to play and no deal to come, so it is no hint.
bool hintLeavesAMove(const Board& board, Pos first, Pos second);

// One exchange the hint search tries: the pair, whether it was decided by exchanging the
// two colours and looking for a line (not by a colour bomb or two specials), and
// whether it would match.
struct HintTrial {
    Pos first;
    Pos second;
    bool exchanged = false;
    bool matches = false;
};

// Every exchange the hint search tries, in its order.
std::vector<HintTrial> hintTrials(const Board& board);

// --- gravity -------------------------------------------------------------------------
enum class StepKind : std::uint8_t { Fall, SlideRight, SlideLeft, GapJump };

// One piece moving one step in the model: from, to, and how (a gap jump crosses
// `cells` cells of gap almost at once and then falls the last cell).
struct FallStep {
    Pos from;
    Pos to;
    StepKind kind = StepKind::Fall;
    int cells = 1;
};

// May the piece at (row, column) slide one cell down to the side `dc` (+1 right, -1
// left)? Yes past a stone, a gap or a missing cell beside it; past an empty cell only
// when a stone stands above the piece in its own column.
bool maySlide(const Board& board, int row, int column, int dc);

// Settles the board in place, pass after pass, bottom row first, and lists every step
// in the order the gravity pass makes it.
void planFalls(Board& board, std::vector<FallStep>& steps);

// A visible cell without a piece that gravity could still fill (not a gap, no stone):
// a gravity pass that leaves one asks for another once the reservoir is refilled.
bool visibleHoleLeft(const Board& board);

// The first visible hole with a piece free to fall right above it (or none): the board is
// not settled while one is left.
std::optional<Pos> holeUnderFallingPiece(const Board& board);

// Reservoir cells (rows 8..15) that are empty on a cell that exists, in refill order.
std::vector<Pos> reservoirHoles(const Board& board);

// The cells a re-deal hands new colours to: visible, a piece on a cell that exists, no
// stone, a plain piece of colours 1..5; bottom row first.
std::vector<Pos> dealtCells(const Board& board);

} // namespace model
