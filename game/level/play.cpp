// Resolving a level at once: the order of the scene's tick (detect, refill, clear, fall,
// collect) without its clock.
#include "game/level/play.h"

#include "game/level/rules.h"

#include <utility>
#include <vector>

namespace model {

namespace {

constexpr int kMaxDeals = 100;
constexpr int kMaxRayWaves = 64;
// Items collected one after another at the end of a last move (each brings the next down).
constexpr int kMaxCollectRounds = kRows * kColumns;

// Passes every event on and keeps the rays sent, which land once the effect is over.
class RayCatcher : public EventSink {
public:
    explicit RayCatcher(EventSink& next) : next_(next) {}
    void on(const Event& e) override {
        if (e.kind == EventKind::RaySent) {
            rays.push_back(e);
        }
        next_.on(e);
    }
    std::vector<Event> rays;

private:
    EventSink& next_;
};

// Lands every ray that is in flight; rays that landing sends go out again.
void landRays(Level& level, RayCatcher& catcher) {
    for (int wave = 0; wave < kMaxRayWaves && !catcher.rays.empty(); ++wave) {
        std::vector<Event> flying;
        flying.swap(catcher.rays);
        for (const Event& ray : flying) {
            level.rayLands(ray.at, ray.at, static_cast<RayMode>(ray.mode), catcher);
        }
    }
}

} // namespace

bool playSwap(Level& level, Pos a, Pos b, EventSink& sink, bool refill) {
    const SwapKind kind = classifySwap(level.board(), a, b);
    if (kind != SwapKind::ColourBomb && kind != SwapKind::TwoSpecials && kind != SwapKind::Match) {
        return false;
    }
    // In the scene's order: a matching swap takes its colour before the move is spent.
    level.selectSwap(a, b);
    if (kind == SwapKind::Match) {
        level.beginMatchSwap();
    }
    level.spendMove();
    RayCatcher catcher(sink);
    switch (kind) {
    case SwapKind::Match:
        level.exchange(a, b);
        break;
    case SwapKind::ColourBomb:
        level.exchange(a, b);
        level.combineColourBomb(catcher);
        landRays(level, catcher);
        break;
    case SwapKind::TwoSpecials: {
        level.exchange(a, b);
        const int to = level.cell(a.row, a.column).special;
        const int from = level.cell(b.row, b.column).special;
        const int tl = code(Special::TL);
        if (to == tl && from == tl) {
            level.combineTwoTL(catcher);
        } else if (to == tl || from == tl) {
            level.bookCombination(catcher);
            for (const Pos p : level.tlLineSquare()) {
                level.clearRow(p, catcher);
                level.clearColumn(p, catcher);
            }
        } else {
            level.combineTwoLines(catcher);
        }
        landRays(level, catcher);
        break;
    }
    default:
        break;
    }
    settle(level, sink, refill ? 200 : 12, refill);
    return true;
}

namespace {

// Whether a step left the scene something to animate that holds its tick: a blasted
// piece, a shattering cover, a special's burst, a ray in flight. A step that only wore
// chains, layers or stones leaves the board still, and the next tick comes at once.
class BusyWatch : public EventSink {
public:
    explicit BusyWatch(EventSink& next) : next_(next) {}
    void on(const Event& e) override {
        busy = busy || e.kind == EventKind::SpecialMade || e.kind == EventKind::RaySent ||
               (e.kind == EventKind::Hit &&
                (e.hit.step == HitStep::Cleared || e.hit.step == HitStep::FrozenFreed));
        next_.on(e);
    }
    bool busy = false;

private:
    EventSink& next_;
};

bool itemsInBottomRow(const Level& level) {
    for (int c = 0; c < kColumns; ++c) {
        if (isItem(level.cell(0, c).color)) {
            return true;
        }
    }
    return false;
}

} // namespace

void settle(Level& level, EventSink& sink, int maxPasses, bool refill) {
    RayCatcher catcher(sink);
    std::vector<FallStep> steps;
    // Gravity's go-ahead: up at the next tick (a clear held the board long enough for it
    // to rise, or the last pass left holes), or due once the board has nothing else to do.
    // Whatever was done before (a swap's combination, the level's start) may have left
    // holes: their gravity is due.
    bool goAhead = false;
    bool due = true;
    bool fell = false;
    for (int pass = 0; pass < maxPasses; ++pass) {
        // One tick of the scene on a still board: detect, refill the reservoir, clear.
        BusyWatch watch(catcher);
        const bool matched = level.resolveStep(watch, refill);
        if (matched) {
            landRays(level, catcher);
        }
        // A while after a gravity pass has landed, the items in the bottom row are
        // collected (the clears of that first tick come before); gravity follows later.
        // When the board comes to rest with them there, the collection is due a moment
        // later: after the first step of whatever comes next.
        const bool items = itemsInBottomRow(level);
        const bool resting = !matched && !goAhead && !due;
        if (level.collectDue && !fell) {
            level.collectDue = false;
            if (items) {
                level.collectItems(catcher);
                due = true;
            }
        } else if (items && fell && !resting) {
            level.collectItems(catcher);
            due = true;
        } else if (items && fell) {
            level.collectDue = true;
        } else if (items && resting && !level.collectDue) {
            level.collectItems(catcher);
            due = true;
        }
        fell = false;
        const bool fallNow = goAhead || (due && !matched);
        goAhead = false;
        if (matched) {
            due = true;
        }
        if (fallNow) {
            level.fall(steps, catcher);
            fell = !steps.empty();
            due = false;
            goAhead = fell && visibleHoleLeft(level.board());
        }
        // After a clear that holds the board, the next tick is the one gravity's go-ahead
        // has risen for; after one that does not, the next tick comes before it.
        if (matched && watch.busy) {
            goAhead = true;
        }
        if (!matched && !fallNow && !due && !goAhead &&
            (!itemsInBottomRow(level) || level.collectDue)) {
            return;
        }
    }
}

void moveBonus(Level& level, EventSink& sink) {
    level.beginMoveBonus();
    const std::vector<Level::BonusConversion> conversions = level.drawMoveBonus();
    for (const Level::BonusConversion& k : conversions) {
        level.giveSpecial(k.at, k.kind, level.cell(k.at.row, k.at.column).color, sink);
    }
    RayCatcher catcher(sink);
    for (int pass = 0; pass < kRows * kColumns * 4; ++pass) {
        bool fired = false;
        for (int r = 0; r < kVisibleRows && !fired; ++r) {
            for (int c = 0; c < kColumns && !fired; ++c) {
                const int special = level.cell(r, c).special;
                if (special > 0) {
                    level.fire(special, at(r, c), catcher);
                    fired = true;
                }
            }
        }
        if (!fired) {
            break;
        }
        landRays(level, catcher);
        settle(level, sink);
    }
}

Outcome checkEnd(Level& level, EventSink& sink) {
    // The check comes 1.6 s after the board came to rest: a collection due has happened.
    // Out of moves it waits for the board to have nothing left to do: each collection
    // lets the items above come down, and they are collected in turn.
    for (int round = 0; round < kMaxCollectRounds && level.collectDue; ++round) {
        settle(level, sink);
        if (level.moves >= 1 || level.isWon()) {
            break;
        }
    }
    const bool won = level.isWon();
    if (level.moves >= 1 && !won) {
        // As in the scene: the hint search decides whether the board is dealt anew.
        if (level.findHint()) {
            return Outcome::Playing;
        }
        return level.redeal(kMaxDeals) ? Outcome::Playing : Outcome::Lost;
    }
    if (!won) {
        return Outcome::Lost;
    }
    moveBonus(level, sink);
    return Outcome::Won;
}

int starsOf(const Level& level) {
    int n = 0;
    for (const bool pending : level.starPending) {
        n += pending ? 0 : 1;
    }
    return n;
}

} // namespace model
