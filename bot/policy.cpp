// The greedy look-ahead and the random pick.
#include "bot/policy.h"

#include "game/objectives/target_kinds.h"

#include <algorithm>
#include <set>
#include <vector>

namespace bot {

namespace {

// Upper limit on the passes of simulate, so the look-ahead ends even on a board that keeps
// matching; a pass that finds no match ends it sooner.
constexpr int kMaxCascades = 12;

// Colours 6 to 8 mark level items, the same numbers the board layout gives to pieces on cells of
// those kinds.
bool isItem(int color) {
    return color >= 6 && color <= 8;
}

// Stones hit by a cleared cell beside them (each once per pass).
int stonesBeside(const rules::Board& board, const std::vector<rules::Pos>& cleared) {
    // The set counts a stone between two cleared cells once. It lasts for one call, so a later
    // pass can count the same stone again.
    std::set<std::pair<int, int>> hit;
    for (rules::Pos p : cleared) {
        const int dr[] = {1, -1, 0, 0};
        const int dc[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int r = p.row + dr[k];
            const int c = p.column + dc[k];
            // The bounds are tested before the board is read. Only codes 1 to 29 count as stones;
            // 30, the collect badge code in the board layout, is left out.
            if (r >= 0 && r < isles::kVisibleRows && c >= 0 && c < isles::kColumns &&
                board[r][c].stone > 0 && board[r][c].stone < 30) {
                hit.emplace(r, c);
            }
        }
    }
    return static_cast<int>(hit.size());
}

} // namespace

const char* policyName(Policy p) {
    return p == Policy::Greedy ? "greedy" : "random";
}

// The match is exact and case-sensitive, and out keeps its old value when the text is unknown.
bool parsePolicy(const std::string& text, Policy& out) {
    if (text == "greedy") {
        out = Policy::Greedy;
    } else if (text == "random") {
        out = Policy::Random;
    } else {
        return false;
    }
    return true;
}

// The goals are read but never lowered, so targetPieces can exceed what is still asked for: with 2
// pieces remaining and 5 cleared, it counts 5.
Outcome simulate(const rules::Board& start, const Swap& swap, const Goals& goals) {
    Outcome out;
    rules::Board board = start;
    // Both references point into the copy, so the exchange below changes board and leaves start
    // alone.
    rules::Cell& a = board[swap.first.row][swap.first.column];
    rules::Cell& b = board[swap.second.row][swap.second.column];
    if (a.color == isles::kColorBomb || b.color == isles::kColorBomb ||
        (a.special != 0 && b.special != 0)) {
        // Combinations clear a great deal; the look-ahead counts what the bomb's partner
        // colour covers and leaves the rest to the game.
        out.specialSwap = true;
        // When neither piece is a bomb, this takes the first piece's colour. Two bombs make the
        // bomb colour its own partner.
        const int partner = a.color == isles::kColorBomb ? b.color : a.color;
        for (int r = 0; r < isles::kVisibleRows; ++r) {
            for (int c = 0; c < isles::kColumns; ++c) {
                if (board[r][c].color == partner) {
                    ++out.cleared;
                    // Colours 1 to 5 double as target kinds; the range test comes first so that no
                    // other colour is used as an index.
                    if (partner >= 1 && partner <= 5 && goals.remaining[partner] > 0) {
                        ++out.targetPieces;
                    }
                }
            }
        }
        // Both exchanged pieces count as fired. Returning here leaves cascades at 0, and no falls
        // are played.
        out.specialsFired = 2;
        return out;
    }
    // Only colour and special change places; kind and stone belong to the cell and stay where they
    // are.
    std::swap(a.color, b.color);
    std::swap(a.special, b.special);

    rules::Matches m;
    std::vector<rules::FallStep> steps;
    std::vector<rules::Pos> cleared;
    for (int pass = 0; pass < kMaxCascades; ++pass) {
        rules::findMatches(board, m);
        if (!m.any()) {
            break;
        }
        ++out.cascades;
        // The loop only counts new specials and puts none on the board.
        out.specialsMade += static_cast<int>(m.rowEliminators.size() + m.columnEliminators.size() +
                                             m.colorBombs.size() + m.shapes.size());
        cleared.clear();
        // A cell where a row run crosses a column run is in both lists. Keeping it once makes an L
        // of two runs of three count 5 cells, not 6.
        for (const auto* list : {&m.horizontal, &m.vertical}) {
            for (rules::Pos p : *list) {
                if (std::find(cleared.begin(), cleared.end(), p) == cleared.end()) {
                    cleared.push_back(p);
                }
            }
        }
        out.blockersHit += stonesBeside(board, cleared);
        for (rules::Pos p : cleared) {
            rules::Cell& cell = board[p.row][p.column];
            ++out.cleared;
            if (cell.color >= 1 && cell.color <= 5 && goals.remaining[cell.color] > 0) {
                ++out.targetPieces;
            }
            if (cell.special != 0) {
                ++out.specialsFired;
            }
            if (cell.kind >= 2 || cell.kind < 0) {
                ++out.blockersHit;
                if (cell.kind < 0) {
                    continue; // a locked piece is freed, not cleared
                }
            }
            cell.color = isles::kColorEmpty;
            cell.special = 0;
        }
        // The emptied cells must be filled before the next pass looks for matches.
        rules::planFalls(board, steps);
        for (const rules::FallStep& s : steps) {
            // The item is looked up at its landing cell, which relies on planFalls having already
            // moved the pieces in board.
            if (isItem(board[s.to.row][s.to.column].color)) {
                // Row 0 is the bottom, so a fall from row 4 to row 2 adds 2.
                out.itemsDown += s.from.row - s.to.row;
            }
        }
        for (int c = 0; c < isles::kColumns; ++c) {
            if (isItem(board[0][c].color)) {
                ++out.itemsArrived;
                // The item leaves the board so that it arrives once; the gap stays until a further
                // pass plans falls.
                board[0][c].color = isles::kColorEmpty;
            }
        }
    }
    return out;
}

// A weighted sum: a plain match of three wanted pieces gives 3 + 2 + 9 = 14, while four unwanted
// pieces that make a special give 4 + 2 + 12 = 18.
double value(const Outcome& o, const Goals& g) {
    double v = o.cleared + 2.0 * o.cascades + 12.0 * o.specialsMade + 6.0 * o.specialsFired;
    v += 3.0 * o.targetPieces;
    const bool wantsBlockers =
        g.remaining[isles::kTargetStone] > 0 || g.remaining[isles::kTargetFrozenFreed] > 0 ||
        g.remaining[isles::kTargetLastUnderIce] > 0 || g.remaining[isles::kTargetCollectMarker] > 0;
    v += (wantsBlockers ? 10.0 : 2.0) * o.blockersHit;
    bool wantsItems = false;
    // This loop and the two below walk from a first to a last target kind, so the kinds of each
    // group must stay consecutive.
    for (int k = isles::kTargetFirstItem; k <= isles::kTargetLastItem; ++k) {
        wantsItems = wantsItems || g.remaining[k] > 0;
    }
    v += (wantsItems ? 4.0 : 0.5) * o.itemsDown + (wantsItems ? 40.0 : 5.0) * o.itemsArrived;
    bool wantsSpecials = false;
    for (int k = isles::kTargetRowEliminator; k <= isles::kTargetColourBomb; ++k) {
        wantsSpecials = wantsSpecials || g.remaining[k] > 0;
    }
    if (wantsSpecials) {
        // This comes on top of the 12 above, making 27 for each special.
        v += 15.0 * o.specialsMade;
    }
    bool wantsCombos = false;
    for (int k = isles::kTargetLineLine; k <= isles::kTargetBombBomb; ++k) {
        wantsCombos = wantsCombos || g.remaining[k] > 0;
    }
    if (o.specialSwap) {
        // A bomb exchanged with a colour that has 10 wanted pieces scores 10 + 30 + 12 + 25 = 77
        // when no combination is asked for.
        v += wantsCombos ? 60.0 : 25.0;
    }
    return v;
}

std::optional<Swap> choose(const rules::Board& board, const Goals& goals, Policy policy,
                           std::mt19937& rng) {
    const std::vector<Swap> swaps = rules::legalSwaps(board);
    // This test must precede the draws, because size() - 1 would wrap round on an empty list.
    if (swaps.empty()) {
        return std::nullopt;
    }
    if (policy == Policy::Random) {
        std::uniform_int_distribution<std::size_t> pick(0, swaps.size() - 1);
        return swaps[pick(rng)];
    }
    // Best value first; among equals the draw decides, so two games of one level differ.
    double best = -1.0;
    // Holds indexes into swaps. Values 14, 18, 18 leave 1 and 2 here.
    std::vector<std::size_t> ties;
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        const double v = value(simulate(board, swaps[i], goals), goals);
        // The small margin treats sums that differ only by rounding as equal.
        if (v > best + 1e-9) {
            best = v;
            ties.assign(1, i);
        } else if (v > best - 1e-9) {
            ties.push_back(i);
        }
    }
    // At least one index is present, since the first swap's value is above the starting -1.
    std::uniform_int_distribution<std::size_t> pick(0, ties.size() - 1);
    return swaps[ties[pick(rng)]];
}

} // namespace bot
