// The greedy look-ahead and the random pick.
#include "bot/policy.h"

#include "game/level/targets.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <set>
#include <vector>

namespace bot {

namespace {

constexpr int kMaxCascades = 12;

bool isItem(int color) {
    return color >= 6 && color <= 8;
}

// Stones hit by a cleared cell beside them (each once per pass).
int stonesBeside(const model::Board& board, const std::vector<model::Pos>& cleared) {
    std::set<std::pair<int, int>> hit;
    for (model::Pos p : cleared) {
        const int dr[] = {1, -1, 0, 0};
        const int dc[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int r = p.row + dr[k];
            const int c = p.column + dc[k];
            if (r >= 0 && r < model::kVisibleRows && c >= 0 && c < model::kColumns &&
                board[r][c].stone > 0 && board[r][c].stone < 30) {
                hit.emplace(r, c);
            }
        }
    }
    return static_cast<int>(hit.size());
}

// Colour bombs are kept for a combination that needs one until this few moves are left.
constexpr int kSpendBombMoves = 5;

// Which specials (by type 1..4) the open combination targets still need.
std::array<bool, 5> wantedSpecials(const Goals& g) {
    std::array<bool, 5> want{};
    const auto need = [&](int kind, std::initializer_list<int> types) {
        if (g.remaining[kind] > 0) {
            for (int t : types) {
                want[t] = true;
            }
        }
    };
    constexpr int line = model::code(model::Special::Row),
                  column = model::code(model::Special::Column);
    constexpr int shape = model::code(model::Special::TL),
                  bomb = model::code(model::Special::ColourBomb);
    need(model::kTargetLineLine, {line, column});
    need(model::kTargetTLLine, {shape, line, column});
    need(model::kTargetBombLine, {bomb, line, column});
    need(model::kTargetTLTL, {shape});
    need(model::kTargetBombTL, {bomb, shape});
    need(model::kTargetBombBomb, {bomb});
    return want;
}

bool wantsCombo(const Goals& g, int kind) {
    return kind != 0 && g.remaining[kind] > 0;
}

bool savesBombs(const Goals& g) {
    return g.remaining[model::kTargetBombLine] > 0 || g.remaining[model::kTargetBombTL] > 0 ||
           g.remaining[model::kTargetBombBomb] > 0;
}

// Specials left on the settled board side by side (`adjacent`) or two cells apart
// (`near`) whose swap would book an open combination target.
void countWantedPairs(const model::Board& board, const Goals& g, Outcome& out) {
    const auto special = [&](int r, int c) {
        return r < model::kVisibleRows && c < model::kColumns && board[r][c].drawn &&
                       board[r][c].kind >= 1
                   ? board[r][c].special
                   : 0;
    };
    for (int r = 0; r < model::kVisibleRows; ++r) {
        for (int c = 0; c < model::kColumns; ++c) {
            const int s = special(r, c);
            if (s == 0) {
                continue;
            }
            if (wantsCombo(g, comboKind(s, special(r + 1, c)))) {
                ++out.wantedPairs;
            }
            if (wantsCombo(g, comboKind(s, special(r, c + 1)))) {
                ++out.wantedPairs;
            }
            for (auto [dr, dc] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{1, 1}}) {
                if (wantsCombo(g, comboKind(s, special(r + dr, c + dc)))) {
                    ++out.nearPairs;
                }
            }
            if (c >= 1 && wantsCombo(g, comboKind(s, special(r + 1, c - 1)))) {
                ++out.nearPairs;
            }
        }
    }
}

// The cell of a long run that becomes its special: the swapped cell on the swap's own
// pass, the run's first cell in a cascade; none when the swap made the run elsewhere.
std::optional<model::Pos> specialCell(const model::Run& run, const Swap& swap, bool swapPass) {
    if (!swapPass) {
        return run.front();
    }
    for (model::Pos p : run) {
        if (p == swap.first || p == swap.second) {
            return p;
        }
    }
    return std::nullopt;
}

} // namespace

int comboKind(int a, int b) {
    const auto isLine = [](int s) {
        return s == model::code(model::Special::Row) || s == model::code(model::Special::Column);
    };
    if (a == 0 || b == 0) {
        return 0;
    }
    const int bombs = (a == model::code(model::Special::ColourBomb)) +
                      (b == model::code(model::Special::ColourBomb));
    const int shapes =
        (a == model::code(model::Special::TL)) + (b == model::code(model::Special::TL));
    const int lines = isLine(a) + isLine(b);
    if (bombs == 2) {
        return model::kTargetBombBomb;
    }
    if (bombs == 1) {
        return shapes == 1 ? model::kTargetBombTL : model::kTargetBombLine;
    }
    if (shapes == 2) {
        return model::kTargetTLTL;
    }
    return lines == 2 ? model::kTargetLineLine : model::kTargetTLLine;
}

const char* policyName(Policy p) {
    return p == Policy::Greedy ? "greedy" : "random";
}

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

Outcome simulate(const model::Board& start, const Swap& swap, const Goals& goals) {
    Outcome out;
    model::Board board = start;
    model::Cell& a = board[swap.first.row][swap.first.column];
    model::Cell& b = board[swap.second.row][swap.second.column];
    if (a.color == model::kColourBomb || b.color == model::kColourBomb ||
        (a.special != 0 && b.special != 0)) {
        // Combinations clear a great deal; the look-ahead counts what the bomb's partner
        // colour covers and leaves the rest to the game.
        out.specialSwap = true;
        out.combo = comboKind(a.special, b.special);
        out.bombOnPlain = (a.color == model::kColourBomb) != (b.color == model::kColourBomb) &&
                          (a.special == 0 || b.special == 0);
        const int partner = a.color == model::kColourBomb ? b.color : a.color;
        for (int r = 0; r < model::kVisibleRows; ++r) {
            for (int c = 0; c < model::kColumns; ++c) {
                if (board[r][c].color == partner) {
                    ++out.cleared;
                    if (partner >= 1 && partner <= 5 && goals.remaining[partner] > 0) {
                        ++out.targetPieces;
                    }
                }
            }
        }
        out.specialsFired = 2;
        return out;
    }
    std::swap(a.color, b.color);
    std::swap(a.special, b.special);

    const std::array<bool, 5> wanted = wantedSpecials(goals);
    const bool playsForCombos = wanted != std::array<bool, 5>{};
    model::Matches m;
    std::vector<model::FallStep> steps;
    std::vector<model::Pos> cleared;
    // The specials a pass makes: where, which type, and the colour they keep.
    std::vector<std::pair<model::Pos, std::pair<int, int>>> made;
    for (int pass = 0; pass < kMaxCascades; ++pass) {
        model::findMatches(board, m);
        if (!m.any()) {
            break;
        }
        ++out.cascades;
        const int lines = static_cast<int>(m.rowEliminators.size() + m.columnEliminators.size());
        const int shapes = static_cast<int>(m.shapes.size());
        const int bombs = static_cast<int>(m.colorBombs.size());
        out.linesMade += lines;
        out.shapesMade += shapes;
        out.bombsMade += bombs;
        out.specialsMade += lines + shapes + bombs;
        made.clear();
        // The specials a pass makes stay on the board only when a combination target
        // asks for them (where they end up is then what the bot plays for); otherwise
        // the look-ahead empties those cells as it always has.
        const auto place = [&](const std::vector<model::Run>& runs, int type) {
            for (const model::Run& run : runs) {
                if (const auto at = specialCell(run, swap, pass == 0)) {
                    const int colour = type == model::code(model::Special::ColourBomb)
                                           ? model::kColourBomb
                                           : board[at->row][at->column].color;
                    made.push_back({*at, {type, colour}});
                }
            }
        };
        if (playsForCombos) {
            place(m.colorBombs, model::code(model::Special::ColourBomb));
            place(m.rowEliminators, model::code(model::Special::Column)); // a horizontal four
            place(m.columnEliminators, model::code(model::Special::Row));
            for (model::Pos p : m.crossings) {
                made.push_back(
                    {p, {model::code(model::Special::TL), board[p.row][p.column].color}});
            }
        }
        cleared.clear();
        for (const auto* list : {&m.horizontal, &m.vertical}) {
            for (model::Pos p : *list) {
                if (std::find(cleared.begin(), cleared.end(), p) == cleared.end()) {
                    cleared.push_back(p);
                }
            }
        }
        out.blockersHit += stonesBeside(board, cleared);
        for (model::Pos p : cleared) {
            model::Cell& cell = board[p.row][p.column];
            ++out.cleared;
            if (cell.color >= 1 && cell.color <= 5 && goals.remaining[cell.color] > 0) {
                ++out.targetPieces;
            }
            if (cell.special != 0) {
                ++out.specialsFired;
                if (cell.special >= 1 && cell.special <= 4 && wanted[cell.special]) {
                    ++out.wantedFired;
                }
            }
            if (cell.kind >= 2 || cell.kind < 0) {
                ++out.blockersHit;
                if (cell.kind < 0) {
                    continue; // a locked piece is freed, not cleared
                }
            }
            cell.color = model::kEmpty;
            cell.special = 0;
        }
        for (const auto& [at, what] : made) {
            model::Cell& cell = board[at.row][at.column];
            if (cell.kind >= 1 && cell.color == model::kEmpty) {
                cell.special = what.first;
                cell.color = what.second;
                cell.drawn = true;
            }
        }
        model::planFalls(board, steps);
        for (const model::FallStep& s : steps) {
            if (isItem(board[s.to.row][s.to.column].color)) {
                out.itemsDown += s.from.row - s.to.row;
            }
        }
        for (int c = 0; c < model::kColumns; ++c) {
            if (isItem(board[0][c].color)) {
                ++out.itemsArrived;
                board[0][c].color = model::kEmpty;
            }
        }
    }
    if (playsForCombos) {
        countWantedPairs(board, goals, out);
    }
    return out;
}

double value(const Outcome& o, const Goals& g) {
    double v = o.cleared + 2.0 * o.cascades + 12.0 * o.specialsMade + 6.0 * o.specialsFired;
    v += 3.0 * o.targetPieces;
    const bool wantsBlockers =
        g.remaining[model::kTargetStone] > 0 || g.remaining[model::kTargetFrozenFreed] > 0 ||
        g.remaining[model::kTargetLastUnderIce] > 0 || g.remaining[model::kTargetCollectMarker] > 0;
    v += (wantsBlockers ? 10.0 : 2.0) * o.blockersHit;
    bool wantsItems = false;
    for (int k = model::kTargetFirstItem; k <= model::kTargetLastItem; ++k) {
        wantsItems = wantsItems || g.remaining[k] > 0;
    }
    v += (wantsItems ? 4.0 : 0.5) * o.itemsDown + (wantsItems ? 40.0 : 5.0) * o.itemsArrived;
    bool wantsSpecials = false;
    for (int k = model::kTargetRowEliminator; k <= model::kTargetColourBomb; ++k) {
        wantsSpecials = wantsSpecials || g.remaining[k] > 0;
    }
    if (wantsSpecials) {
        v += 15.0 * o.specialsMade;
    }
    bool wantsCombos = false;
    for (int k = model::kTargetLineLine; k <= model::kTargetBombBomb; ++k) {
        wantsCombos = wantsCombos || g.remaining[k] > 0;
    }
    if (o.specialSwap) {
        v += wantsCombos ? 60.0 : 25.0;
    }
    if (!wantsCombos) {
        return v;
    }
    // Playing for the open combinations: make the wanted one at once, keep colour bombs
    // for it, make the specials it needs and leave them side by side.
    if (wantsCombo(g, o.combo)) {
        v += 1000.0;
    }
    if (o.bombOnPlain && savesBombs(g) && g.movesLeft > kSpendBombMoves) {
        v -= 200.0;
    }
    const std::array<bool, 5> wanted = wantedSpecials(g);
    if (wanted[model::code(model::Special::Row)]) {
        v += 40.0 * o.linesMade;
    }
    if (wanted[model::code(model::Special::TL)]) {
        v += 40.0 * o.shapesMade;
    }
    if (wanted[model::code(model::Special::ColourBomb)]) {
        v += 80.0 * o.bombsMade;
    }
    v += 400.0 * o.wantedPairs + 30.0 * o.nearPairs - 30.0 * o.wantedFired;
    return v;
}

std::optional<Swap> choose(const model::Board& board, const Goals& goals, Policy policy,
                           std::mt19937& rng) {
    const std::vector<Swap> swaps = model::legalSwaps(board);
    if (swaps.empty()) {
        return std::nullopt;
    }
    if (policy == Policy::Random) {
        std::uniform_int_distribution<std::size_t> pick(0, swaps.size() - 1);
        return swaps[pick(rng)];
    }
    // Best value first; among equals the draw decides, so two games of one level differ.
    double best = std::numeric_limits<double>::lowest();
    std::vector<std::size_t> ties;
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        const double v = value(simulate(board, swaps[i], goals), goals);
        if (v > best + 1e-9) {
            best = v;
            ties.assign(1, i);
        } else if (v > best - 1e-9) {
            ties.push_back(i);
        }
    }
    std::uniform_int_distribution<std::size_t> pick(0, ties.size() - 1);
    return swaps[ties[pick(rng)]];
}

} // namespace bot
