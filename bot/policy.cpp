// The greedy look-ahead and the random pick.
#include "bot/policy.h"

#include "game/level/events.h"
#include "game/level/play.h"
#include "game/level/targets.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

namespace bot {

namespace {

// Colour bombs are kept for a combination that needs one until this few moves are left.
constexpr int kSpendBombMoves = 5;

// Which specials (by type 1..4) the open combination targets still need.
std::array<bool, 5> wantedSpecials(const Goals& g) {
    std::array<bool, 5> want{};
    // Marks every special a still open target is built from; one open bomb-and-line target marks
    // the bomb, the row and the column. Index 0, the plain piece, is never marked.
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

// Kind 0 is comboKind's answer for a pair that books nothing, so it is turned down before the
// counts are looked at.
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
    // Gives 0 for a cell past the top or right edge, undrawn or without a piece. There is no lower
    // bound check, so callers must not pass a negative row or column.
    const auto special = [&](int r, int c) {
        return r < model::kVisibleRows && c < model::kColumns && board[r][c].drawn &&
                       board[r][c].kind >= 1
                   ? board[r][c].special
                   : 0;
    };
    // Each cell looks only at neighbours above it or to its right in the same row, so a pair is
    // counted once: specials at (2,3) and (3,3) are found from (2,3) and not again from (3,3).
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
            // Near means two steps in total: two up, two across, or one of each. The up-left
            // diagonal is tested apart because it needs c >= 1.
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

} // namespace

int comboKind(int a, int b) {
    return model::comboTarget(a, b);
}

const char* policyName(Policy p) {
    switch (p) {
    case Policy::Greedy:
        return "greedy";
    case Policy::Random:
        return "random";
    case Policy::Search:
        return "search";
    case Policy::Player:
        return "player";
    }
    return "greedy";
}

// Compares with policyName's own words, so the names accepted and printed cannot drift apart. The
// match is exact and case-sensitive, and out is left alone when nothing fits.
bool parsePolicy(const std::string& text, Policy& out) {
    for (Policy p : {Policy::Greedy, Policy::Random, Policy::Player, Policy::Search}) {
        if (text == policyName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

namespace {

// Counts what the level's own rules report while a trial swap resolves.
class OutcomeCounter : public model::EventSink {
public:
    // Keeps references only: the outcome, the goals and the wanted flags must outlive the counter,
    // as simulate's locals and argument do.
    OutcomeCounter(Outcome& out, const Goals& goals, const std::array<bool, 5>& wanted)
        : out_(out), goals_(goals), wanted_(wanted) {}

    void on(const model::Event& e) override {
        switch (e.kind) {
        case model::EventKind::MatchesCleared:
            ++out_.cascades;
            break;
        case model::EventKind::Hit:
            switch (e.hit.step) {
            case model::HitStep::Cleared:
                ++out_.cleared;
                // A plain colour's number is also its target kind, so it indexes the goals
                // directly; the colour test comes first to keep other codes away from that lookup.
                if (model::isPlainColour(e.hit.colour) &&
                    goals_.remaining[static_cast<std::size_t>(e.hit.colour)] > 0) {
                    ++out_.targetPieces;
                }
                break;
            // Listed so that it does not drop into the default and count as a blocker hit.
            case model::HitStep::LastIceGone:
                break;
            default:
                ++out_.blockersHit; // a chain, a cover, a layer, ice or a stone
                break;
            }
            break;
        case model::EventKind::SpecialMade:
            ++out_.specialsMade;
            if (model::isLineSpecial(e.special)) {
                ++out_.linesMade;
            } else if (e.special == model::code(model::Special::TL)) {
                ++out_.shapesMade;
            } else if (e.special == model::code(model::Special::ColourBomb)) {
                ++out_.bombsMade;
            }
            break;
        case model::EventKind::Fired:
            ++out_.specialsFired;
            if (model::isSpecial(e.special) && wanted_[static_cast<std::size_t>(e.special)]) {
                ++out_.wantedFired;
            }
            break;
        case model::EventKind::Fell:
            if (model::isItem(e.colour)) {
                // Row 0 is the bottom, so a fall from row 5 to row 2 adds 3.
                out_.itemsDown += e.from.row - e.at.row;
            }
            break;
        case model::EventKind::ItemCollected:
            ++out_.itemsArrived;
            break;
        default:
            break;
        }
    }

private:
    Outcome& out_;
    const Goals& goals_;
    const std::array<bool, 5>& wanted_;
};

} // namespace

// The swap is classified on the untouched start board, and a and b refer to that board too, so the
// combination is known from the pieces as they were before anything moved. The rest of the outcome
// comes from the events of the trial and the board it leaves.
Outcome simulate(const model::Board& start, const Swap& swap, const Goals& goals) {
    Outcome out;
    const model::Cell& a = start[swap.first.row][swap.first.column];
    const model::Cell& b = start[swap.second.row][swap.second.column];
    const model::SwapKind kind = model::classifySwap(start, swap.first, swap.second);
    if (kind == model::SwapKind::ColourBomb || kind == model::SwapKind::TwoSpecials) {
        out.specialSwap = true;
        out.combo = comboKind(a.special, b.special);
        // True when exactly one piece is a colour bomb and one of the two carries no special: bomb
        // with plain piece. A bomb with a row special or with another bomb gives false.
        out.bombOnPlain = (a.color == model::kColourBomb) != (b.color == model::kColourBomb) &&
                          (a.special == 0 || b.special == 0);
    }
    // The swap played by the level's own rules on a copy of the board, with the pieces
    // already waiting in the reservoir: nothing random is drawn.
    model::Level level;
    // Only the board and the moves are carried over. The trial level knows nothing of the real
    // targets, which is why progress is judged from the events against goals.
    level.board() = start;
    level.moves = goals.movesLeft;
    const std::array<bool, 5> wanted = wantedSpecials(goals);
    OutcomeCounter counter(out, goals, wanted);
    model::playSwap(level, swap.first, swap.second, counter, false);
    // Items that came to rest in the bottom row are collected a moment later: they count.
    if (level.collectDue) {
        for (int c = 0; c < model::kColumns; ++c) {
            out.itemsArrived += model::isItem(level.cell(0, c).color) ? 1 : 0;
        }
    }
    // With no combination target open, no pair could count, so the scan is left out.
    if (wanted != std::array<bool, 5>{}) {
        countWantedPairs(level.board(), goals, out);
    }
    return out;
}

// A weighted sum in which open targets raise the weights. Four pieces cleared in one cascade with
// one special made give 4 + 2 + 12 = 18, and 33 when a target for making specials is open. The
// result may be negative.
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
    // An item that comes down three rows and arrives is worth 12 + 40 = 52 while items are wanted,
    // otherwise 1.5 + 5 = 6.5.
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
    // Paid for any special swap, even one that books a combination nobody asks for; the right one
    // earns its 1000 further down.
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
    // Outweighs the 60 that such a swap has just earned, leaving -140 from the two terms. The
    // moves are those before the swap: with 6 left the penalty still applies, with 5 it does not.
    if (o.bombOnPlain && savesBombs(g) && g.movesLeft > kSpendBombMoves) {
        v -= 200.0;
    }
    const std::array<bool, 5> wanted = wantedSpecials(g);
    // Row stands for both line specials, since wantedSpecials marks row and column together.
    if (wanted[model::code(model::Special::Row)]) {
        v += 40.0 * o.linesMade;
    }
    if (wanted[model::code(model::Special::TL)]) {
        v += 40.0 * o.shapesMade;
    }
    if (wanted[model::code(model::Special::ColourBomb)]) {
        v += 80.0 * o.bombsMade;
    }
    // Firing a special that is still needed costs 30 against the 6 it earned above, while leaving
    // a wanted pair side by side brings 400.
    v += 400.0 * o.wantedPairs + 30.0 * o.nearPairs - 30.0 * o.wantedFired;
    return v;
}

// Only Random is told apart here; any other policy passed in is scored as greedy.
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
        // Values within 1e-9 count as equal, so rounding does not break a tie. For 18, 18, 25, 25
        // the list restarts at the third swap and ends as {2, 3}.
        if (v > best + 1e-9) {
            best = v;
            ties.assign(1, i);
        } else if (v > best - 1e-9) {
            ties.push_back(i);
        }
    }
    // The list cannot be empty: there is at least one swap, and the first one beats the lowest
    // double.
    std::uniform_int_distribution<std::size_t> pick(0, ties.size() - 1);
    return swaps[ties[pick(rng)]];
}

} // namespace bot
