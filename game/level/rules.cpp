// The plain board rules: detection with its list orders, the fall plan, the hint-pair
// search and the small tests around them. Every function reads (or settles) a Board of
// plain values only.
#include "game/level/rules.h"

#include <algorithm>
#include <utility>

namespace model {

namespace {

constexpr int kLastRunStart = kColumns - 3; // a run of three must fit

bool startsRun(const Cell& cell) {
    return isPlainColour(cell.color) && cell.drawn;
}

bool contains(const std::vector<Pos>& list, Pos p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// One scan line: `at(i)` gives the cell at position i of the line and `pos(i)` its place.
template <typename At, typename PosOf> void scanLine(At at, PosOf pos, std::vector<Pos>& out) {
    int j = 0;
    while (j <= kLastRunStart) {
        const Cell& first = at(j);
        const int c = first.color;
        if (!startsRun(first) || at(j + 1).color != c || at(j + 2).color != c) {
            ++j;
            continue;
        }
        out.push_back(pos(j));
        int k = j + 1;
        while (k < kColumns && at(k).color == c) {
            out.push_back(pos(k));
            ++k;
        }
        j = k; // the next run starts where this one stopped matching
    }
}

// Splits a scan-ordered list into runs; `next` says whether b continues a's run. Runs
// of five or more go to the colour bombs, the others to `shortRuns`.
template <typename Next>
void groupRuns(const Board& board, const std::vector<Pos>& list, Next next,
               std::vector<Run>& shortRuns, std::vector<Run>& longRuns) {
    auto colorOf = [&board](Pos p) { return board[p.row][p.column].color; };
    std::size_t i = 0;
    while (i < list.size()) {
        Run run;
        run.push(list[i]);
        const int color = colorOf(list[i]);
        std::size_t k = i + 1;
        while (k < list.size() && colorOf(list[k]) == color && next(list[k - 1], list[k])) {
            run.push(list[k]);
            ++k;
        }
        (run.size >= 5 ? longRuns : shortRuns).push_back(run);
        i = k;
    }
}

void moveFours(std::vector<Run>& from, std::vector<Run>& to) {
    auto four = [](const Run& run) { return run.size == 4; };
    std::copy_if(from.begin(), from.end(), std::back_inserter(to), four);
    from.erase(std::remove_if(from.begin(), from.end(), four), from.end());
}

// The horizontal run through the crossing becomes a T/L shape with the vertical run
// through it added, the crossing itself noted as the place of the special.
void makeShape(Pos crossing, Matches& m) {
    std::size_t h = 0;
    while (h < m.threes.size()) {
        if (!m.threes[h].contains(crossing)) {
            ++h;
            continue;
        }
        m.shapes.push_back(m.threes[h]);
        Run& shape = m.shapes.back();
        std::size_t v = 0;
        while (v < m.verticalThrees.size()) {
            if (!m.verticalThrees[v].contains(crossing)) {
                ++v;
                continue;
            }
            for (Pos p : m.verticalThrees[v]) {
                if (p == crossing) {
                    m.crossings.push_back(p);
                } else {
                    shape.push(p);
                }
            }
            m.verticalThrees.erase(m.verticalThrees.begin() + static_cast<std::ptrdiff_t>(v));
        }
        m.threes.erase(m.threes.begin() + static_cast<std::ptrdiff_t>(h));
    }
}

// A line of three equal plain colours in a row or column of the visible board.
bool anyLineOfThree(const Board& board) {
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int color = board[r][c].color;
            if (!isPlainColour(color)) {
                continue;
            }
            if (c + 2 < kColumns && board[r][c + 1].color == color &&
                board[r][c + 2].color == color) {
                return true;
            }
            if (r + 2 < kVisibleRows && board[r + 1][c].color == color &&
                board[r + 2][c].color == color) {
                return true;
            }
        }
    }
    return false;
}

bool visible(Pos p) {
    return p.row >= 0 && p.row < kVisibleRows && p.column >= 0 && p.column < kColumns;
}

int colorAt(const Board& board, int row, int column) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
        return kNoPiece;
    }
    return board[row][column].color;
}

int kindAt(const Board& board, int row, int column) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
        return 0;
    }
    return board[row][column].kind;
}

// The neighbour is empty, and it is only left to the candidate when a stone in the
// candidate's own column blocks what is above.
bool stoneAboveInColumn(const Board& board, int row, int column) {
    for (int r = row + 1; r < kVisibleRows; ++r) {
        if (colorAt(board, r, column) == kStone) {
            return true;
        }
    }
    return false;
}

void movePiece(Board& board, Pos from, Pos to) {
    Cell& a = board[from.row][from.column];
    Cell& b = board[to.row][to.column];
    std::swap(a.color, b.color);
    std::swap(a.special, b.special);
    std::swap(a.drawn, b.drawn);
    std::swap(a.badge, b.badge);
}

// A line of three or more pieces of one plain colour through (row, column), across or up
// and down, on the visible board as `colourAt` reads it.
template <typename ColourAt> bool lineThrough(ColourAt colourAt, int row, int column) {
    const int colour = colourAt(row, column);
    if (!isPlainColour(colour)) {
        return false;
    }
    int across = 1;
    for (int c = column - 1; c >= 0 && colourAt(row, c) == colour; --c) {
        ++across;
    }
    for (int c = column + 1; c < kColumns && colourAt(row, c) == colour; ++c) {
        ++across;
    }
    if (across >= 3) {
        return true;
    }
    int upDown = 1;
    for (int r = row - 1; r >= 0 && colourAt(r, column) == colour; --r) {
        ++upDown;
    }
    for (int r = row + 1; r < kVisibleRows && colourAt(r, column) == colour; ++r) {
        ++upDown;
    }
    return upDown >= 3;
}

} // namespace

bool completesLine(const Board& board, int row, int column, int colour) {
    if (!isVisible(row, column)) {
        return false; // a cell off the board completes nothing (and is not read around)
    }
    return lineThrough(
        [&](int r, int c) { return r == row && c == column ? colour : board[r][c].color; }, row,
        column);
}

bool maySlide(const Board& board, int row, int column, int dc) {
    const int side = column + dc;
    if (row < 0 || row >= kRows || side < 0 || side >= kColumns) {
        return false;
    }
    const int beside = colorAt(board, row, side);
    if (beside == kStone || beside == kNoPiece || kindAt(board, row, side) < 1) {
        return true;
    }
    if (beside != kEmpty) {
        return false;
    }
    return stoneAboveInColumn(board, row, column);
}

bool Run::contains(Pos p) const {
    return std::find(begin(), end(), p) != end();
}

void Matches::clear() {
    horizontal.clear();
    vertical.clear();
    threes.clear();
    verticalThrees.clear();
    rowEliminators.clear();
    columnEliminators.clear();
    colorBombs.clear();
    shapes.clear();
    crossings.clear();
}

void findMatches(const Board& board, Matches& m) {
    m.clear();
    for (int row = 0; row < kVisibleRows; ++row) {
        scanLine([&](int i) -> const Cell& { return board[row][i]; },
                 [row](int i) { return at(row, i); }, m.horizontal);
    }
    for (int column = 0; column < kColumns; ++column) {
        scanLine([&](int i) -> const Cell& { return board[i][column]; },
                 [column](int i) { return at(i, column); }, m.vertical);
    }

    groupRuns(
        board, m.horizontal,
        [](Pos a, Pos b) { return b.row == a.row && b.column == a.column + 1; }, m.threes,
        m.colorBombs);
    groupRuns(
        board, m.vertical, [](Pos a, Pos b) { return b.column == a.column && b.row == a.row + 1; },
        m.verticalThrees, m.colorBombs);

    for (Pos crossing : m.vertical) {
        if (!contains(m.horizontal, crossing)) {
            continue;
        }
        if (m.colorBombs.empty()) {
            makeShape(crossing, m);
            continue;
        }
        for (const Run& longRun : m.colorBombs) {
            if (!longRun.contains(crossing)) {
                makeShape(crossing, m);
            }
        }
    }

    moveFours(m.threes, m.rowEliminators);
    moveFours(m.verticalThrees, m.columnEliminators);
}

bool hasStandingRun(const Board& board) {
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& a = board[r][c];
            if (!startsRun(a)) {
                continue;
            }
            if (c + 2 < kColumns && board[r][c + 1].color == a.color &&
                board[r][c + 2].color == a.color) {
                return true;
            }
            if (r + 2 < kVisibleRows && board[r + 1][c].color == a.color &&
                board[r + 2][c].color == a.color) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// swapMakesRun with the answer of anyLineOfThree(board) given: a list of every legal swap
// asks it once, not once a pair.
bool swapMakesRunOn(const Board& board, Pos a, Pos b, bool lineStanding) {
    if (!visible(a) || !visible(b)) {
        return false;
    }
    if (lineStanding) {
        // A line already standing counts, unless the exchange breaks it: look at all.
        Board trial = board;
        std::swap(trial[a.row][a.column].color, trial[b.row][b.column].color);
        return anyLineOfThree(trial);
    }
    // Otherwise a new line must run through one of the two exchanged cells.
    auto colorAfter = [&](int r, int c) {
        if (r == a.row && c == a.column) {
            return board[b.row][b.column].color;
        }
        if (r == b.row && c == b.column) {
            return board[a.row][a.column].color;
        }
        return board[r][c].color;
    };
    return lineThrough(colorAfter, a.row, a.column) || lineThrough(colorAfter, b.row, b.column);
}

SwapKind classifySwapOn(const Board& board, Pos a, Pos b, bool lineStanding) {
    if (!visible(a) || !visible(b)) {
        return SwapKind::Blocked;
    }
    const Cell& x = board[a.row][a.column];
    const Cell& y = board[b.row][b.column];
    if (!x.drawn || !y.drawn || x.stone > 0 || y.stone > 0 || isLocked(x.kind) ||
        isLocked(y.kind)) {
        return SwapKind::Blocked;
    }
    if (x.color == kColourBomb || y.color == kColourBomb) {
        const Cell& partner = x.color == kColourBomb ? y : x;
        return isItem(partner.color) ? SwapKind::BombOnItem : SwapKind::ColourBomb;
    }
    if (x.special != 0 && y.special != 0) {
        return SwapKind::TwoSpecials;
    }
    return swapMakesRunOn(board, a, b, lineStanding) ? SwapKind::Match : SwapKind::NoMatch;
}

bool isLegal(SwapKind kind) {
    return kind == SwapKind::ColourBomb || kind == SwapKind::TwoSpecials || kind == SwapKind::Match;
}

} // namespace

bool swapMakesRun(const Board& board, Pos a, Pos b) {
    return swapMakesRunOn(board, a, b, visible(a) && visible(b) && anyLineOfThree(board));
}

SwapKind classifySwap(const Board& board, Pos a, Pos b) {
    return classifySwapOn(board, a, b, visible(a) && visible(b) && anyLineOfThree(board));
}

bool isLegalSwap(const Board& board, Pos a, Pos b) {
    return isLegal(classifySwap(board, a, b));
}

int swapRunColour(const Board& board, Pos a, Pos b) {
    Board exchanged = board;
    std::swap(exchanged[a.row][a.column].color, exchanged[b.row][b.column].color);
    const auto colourAt = [&exchanged](int r, int c) { return exchanged[r][c].color; };
    int colour = 0;
    bool found = false;
    for (int r = 0; r < kVisibleRows; ++r) {
        if (lineThrough(colourAt, r, 0)) {
            colour = colourAt(r, 0);
            found = true;
            continue;
        }
        // After the lowest row with a line only column 0 of the higher rows is looked at.
        if (found) {
            continue;
        }
        for (int c = 1; c < kColumns; ++c) {
            if (lineThrough(colourAt, r, c)) {
                colour = colourAt(r, c);
                found = true;
                break;
            }
        }
    }
    return colour;
}

std::vector<std::pair<Pos, Pos>> legalSwaps(const Board& board) {
    std::vector<std::pair<Pos, Pos>> out;
    const bool lineStanding = anyLineOfThree(board);
    auto legal = [&](Pos a, Pos b) { return isLegal(classifySwapOn(board, a, b, lineStanding)); };
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (r + 1 < kVisibleRows && legal(at(r, c), at(r + 1, c))) {
                out.emplace_back(at(r, c), at(r + 1, c));
            }
            if (c + 1 < kColumns && legal(at(r, c), at(r, c + 1))) {
                out.emplace_back(at(r, c), at(r, c + 1));
            }
        }
    }
    return out;
}

std::vector<HintTrial> hintTrials(const Board& board) {
    std::vector<HintTrial> trials;
    Board trial = board;
    // A pair the search may look at: both cells plain (no ice under or over), no stone,
    // and both holding a piece. A trial exchange with an empty cell (one that nothing can
    // refill, under a frozen row) could "make" a line the player can never swipe.
    auto tryPair = [&](int r0, int c0, int r1, int c1) {
        const Cell& a = board[r0][c0];
        const Cell& b = board[r1][c1];
        if (a.color < 1 || b.color < 1 || a.stone != 0 || b.stone != 0 || a.kind != 1 ||
            b.kind != 1) {
            return false;
        }
        HintTrial t{at(r0, c0), at(r1, c1), false, true};
        if (a.color != kColourBomb && b.color != kColourBomb && (a.special < 1 || b.special < 1)) {
            t.exchanged = true;
            std::swap(trial[r0][c0].color, trial[r1][c1].color);
            t.matches = hasStandingRun(trial);
            std::swap(trial[r0][c0].color, trial[r1][c1].color);
        }
        trials.push_back(t);
        return t.matches;
    };
    for (int i = 0; i < kVisibleRows - 1; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            // Up: (i, j) and (i + 1, j); across: (j, i) and (j, i + 1).
            if (tryPair(i, j, i + 1, j) || tryPair(j, i, j, i + 1)) {
                break;
            }
        }
    }
    return trials;
}

bool findHintPair(const Board& board, Pos& first, Pos& second) {
    bool found = false;
    for (const HintTrial& t : hintTrials(board)) {
        if (t.matches) {
            first = t.first;
            second = t.second;
            found = true;
        }
    }
    return found && hintLeavesAMove(board, first, second);
}

bool hintLeavesAMove(const Board& board, Pos first, Pos second) {
    return classifySwap(board, first, second) != SwapKind::BombOnItem || !legalSwaps(board).empty();
}

namespace {

// The columns of row `row + 1` whose piece might step down: over an empty cell below
// it or beside that one (a fall or a slide), or over a missing cell (a jump across a
// gap). The others cannot move, whatever else the rule asks.
unsigned columnsThatMightStep(const Board& board, int row) {
    unsigned empty = 0, missing = 0;
    for (int c = 0; c < kColumns; ++c) {
        const int colour = board[row][c].color;
        empty |= colour == kEmpty ? 1u << c : 0u;
        missing |= colour == kNoPiece ? 1u << c : 0u;
    }
    return (empty | (empty << 1) | (empty >> 1) | missing) & ((1u << kColumns) - 1);
}

// Moves the piece at (r, c) one step down, if it can go, and lists the step.
bool fallOneStep(Board& board, int r, int c, std::vector<FallStep>& steps) {
    const int below = colorAt(board, r - 1, c);
    FallStep step;
    step.from = at(r, c);
    bool found = false;
    if (below == kEmpty) {
        step.to = at(r - 1, c);
        found = true;
    } else if (r != kRows - 1 && c != kColumns - 1 && colorAt(board, r - 1, c + 1) == kEmpty &&
               maySlide(board, r, c, 1)) {
        step.to = at(r - 1, c + 1);
        step.kind = StepKind::SlideRight;
        found = true;
    } else if (r != kRows - 1 && c != 0 && colorAt(board, r - 1, c - 1) == kEmpty &&
               maySlide(board, r, c, -1)) {
        step.to = at(r - 1, c - 1);
        step.kind = StepKind::SlideLeft;
        found = true;
    } else if (below == kNoPiece && r >= 2 &&
               ((c != 0 && colorAt(board, r - 1, c - 1) == kNoPiece) ||
                (c != kColumns - 1 && colorAt(board, r - 1, c + 1) == kNoPiece))) {
        // A gap at least two cells wide: the piece crosses it to the first empty
        // cell that sits right under a stretch of gap.
        for (int k = r - 2; k >= 0; --k) {
            const bool gapBeside = (c != 0 && colorAt(board, k + 1, c - 1) == kNoPiece) ||
                                   (c != kColumns - 1 && colorAt(board, k + 1, c + 1) == kNoPiece);
            if (colorAt(board, k, c) == kEmpty && colorAt(board, k + 1, c) == kNoPiece &&
                gapBeside) {
                step.to = at(k, c);
                step.kind = StepKind::GapJump;
                step.cells = r - 1 - k;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        return false;
    }
    movePiece(board, step.from, step.to);
    steps.push_back(step);
    return true;
}

} // namespace

void planFalls(Board& board, std::vector<FallStep>& steps) {
    steps.clear();
    bool movedSomething = true;
    while (movedSomething) {
        movedSomething = false;
        // Bottom row first. A step only empties the cell it leaves and fills one in a
        // lower row, so each cell is still as the pass found it when its turn comes, and
        // the row below only fills while a row steps down into it: the columns that
        // might step are known when the row's turn comes.
        for (int r = 1; r < kRows; ++r) {
            const unsigned columns = columnsThatMightStep(board, r - 1);
            for (int c = 0; columns != 0 && c < kColumns; ++c) {
                if ((columns & (1u << c)) != 0 && board[r][c].color >= 1 && board[r][c].kind >= 1) {
                    movedSomething = fallOneStep(board, r, c, steps) || movedSomething;
                }
            }
        }
    }
}

bool visibleHoleLeft(const Board& board) {
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& cell = board[r][c];
            if (cell.kind != kGap && cell.color == kEmpty && cell.stone == 0) {
                return true;
            }
        }
    }
    return false;
}

std::optional<Pos> holeUnderFallingPiece(const Board& board) {
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& cell = board[r][c];
            const Cell& above = board[r + 1][c];
            if (cell.kind == kGap || cell.stone != 0 || cell.color != kEmpty) {
                continue;
            }
            // Stones only stand on the visible board.
            const bool aboveFree = r + 1 >= kVisibleRows || above.stone == 0;
            if (above.color >= kFirstColour && above.kind >= kPlainCell && aboveFree) {
                return at(r, c);
            }
        }
    }
    return std::nullopt;
}

std::vector<Pos> reservoirHoles(const Board& board) {
    std::vector<Pos> out;
    for (int r = kVisibleRows; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (board[r][c].kind != 0 && board[r][c].color == kEmpty) {
                out.push_back(at(r, c));
            }
        }
    }
    return out;
}

std::vector<Pos> dealtCells(const Board& board) {
    std::vector<Pos> out;
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& cell = board[r][c];
            if (cell.kind >= 1 && cell.stone == 0 && cell.special == 0 &&
                isPlainColour(cell.color)) {
                out.push_back(at(r, c));
            }
        }
    }
    return out;
}

} // namespace model
