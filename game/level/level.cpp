// The level's rules: hits with their bookings and score, clearing what detection
// matched, the effects of every special, and the specials made with and without a
// match. Specials reached by an effect fire inside the loop that reached them (depth
// first); only a colour bomb's rays land later (rayLands).
#include "game/level/level.h"

#include "game/level/score.h"
#include "game/level/targets.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace model {

namespace {

// Carries out the operations asked of a level on its board and counters, and reports what happened
// as events to the sink passed in. A cascade step starts in resolveStep, which detects matches and
// hands them to clearMatches; from there specials fire, new ones are made and plain pieces go
// through hit, where targets are booked and pieces scored. Line and square effects call
// hitAndFire, which calls fire again, so chains run by recursion. The operations share the
// selected swap, swapMade and bombColour, so selectSwap must come before beginMatchSwap and the
// combine operations. An operation opens with a Recording, which journals the outermost call only.
Event event(EventKind kind, Pos at) {
    Event e;
    e.kind = kind;
    e.at = at;
    return e;
}

// Sends a request and nothing more: the level does not wait, so keeping pieces from falling for
// that time is up to whoever receives the event.
void holdGravity(float seconds, Pos at, EventSink& sink) {
    Event e = event(EventKind::GravityHeld, at);
    e.seconds = seconds;
    sink.on(e);
}

// Puts the outermost operation asked of the level into its journal, with the state it
// found; operations it calls in turn are part of it.
Step stepOf(Operation op, Pos a = {}, Pos b = {}, int x = 0, int y = 0) {
    Step step;
    step.op = op;
    step.a = a;
    step.b = b;
    step.x = x;
    step.y = y;
    return step;
}

} // namespace

// A guard that must be a named local and the first statement of an operation, so that the state it
// saves is the one before any change and the depth stays raised until the operation returns. When
// hitAndFire is called from outside, its guard sees depth 0 and records; the guard in the hit it
// calls sees depth 1 and records nothing. Replaying the outer step repeats the inner ones, so
// recording both would run them twice.
class Level::Recording {
public:
    Recording(Level& level, const Step& step) : link_(level.journal_) {
        if (link_.journal != nullptr && link_.depth == 0) {
            // The step and its state are pushed together, so steps_[i] and before_[i] belong to
            // the same operation.
            link_.journal->steps_.push_back(step);
            link_.journal->before_.push_back(stateOf(level));
        }
        // Counted with or without a journal, because the destructor lowers the depth in both
        // cases.
        ++link_.depth;
    }
    // Being a destructor, this also runs on the early returns many operations have; a depth left
    // raised would keep later operations out of the journal.
    ~Recording() { --link_.depth; }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

private:
    JournalLink& link_;
};

// Attaches a journal and starts it afresh, or detaches the present one when given null. The level
// keeps only the plain pointer, so the journal must outlive its use here. Call it between
// operations: resetting the depth inside one would let the open guard take it to -1, and the next
// outermost operation would then go unrecorded.
void Level::keepJournal(Journal* journal) {
    journal_.journal = journal;
    journal_.depth = 0;
    if (journal != nullptr) {
        journal->origin_ = std::make_unique<Level>(*this);
        journal->steps_.clear();
        journal->before_.clear();
    }
}

void Level::seed(std::uint32_t seed) {
    // The step holds an int, so the seed is stored by its bits: 4294967295 is kept as -1 and turns
    // back into the same seed when cast to unsigned.
    const Recording recording(*this, stepOf(Operation::Seed, {}, {}, static_cast<int>(seed)));
    ownRandom_.seed(seed);
}

// Only remembers the two cells; the pieces trade places in exchange. Matching, combinations and
// their bookings all read these cells later.
void Level::selectSwap(Pos to, Pos from) {
    const Recording recording(*this, stepOf(Operation::SelectSwap, to, from));
    swapTo = to;
    swapFrom = from;
}

// Marks the coming clear as the player's own. While swapMade is set, scorePiece passes it on to
// the points and clearLongRuns puts the new special on a swapped cell; it is dropped at the end of
// clearMatches, or by resolveStep when nothing matches.
void Level::beginMatchSwap() {
    const Recording recording(*this, stepOf(Operation::BeginMatchSwap));
    bombColour = swapRunColour(board_, swapTo, swapFrom);
    swapMade = true;
}

// Trades what belongs to the piece: colour, special, picture and badge. The cell's kind and its
// stone stay where they are, since they belong to the place.
void Level::exchange(Pos a, Pos b) {
    const Recording recording(*this, stepOf(Operation::Exchange, a, b));
    Cell& x = board_[a.row][a.column];
    Cell& y = board_[b.row][b.column];
    std::swap(x.color, y.color);
    std::swap(x.special, y.special);
    std::swap(x.drawn, y.drawn);
    std::swap(x.badge, y.badge);
}

void Level::spendMove() {
    const Recording recording(*this, stepOf(Operation::SpendMove));
    // With no moves left the count stays at 0, though the step is still journaled.
    if (moves > 0) {
        --moves;
    }
}

void Level::addMoves(int count) {
    const Recording recording(*this, stepOf(Operation::AddMoves, {}, {}, count));
    moves += count;
}

void Level::beginMoveBonus() {
    const Recording recording(*this, stepOf(Operation::BeginMoveBonus));
    moveBonusActive = true;
}

// Journaled as the same operation as the overload with a sink, because both change the board
// through planFalls alone and differ only in the events.
void Level::fall(std::vector<FallStep>& steps) {
    const Recording recording(*this, stepOf(Operation::Fall));
    planFalls(board_, steps);
}

// Fills the cells first, since the later passes read their colour, kind and picture. It opens no
// Recording: a journal begins from a level as it stands, so attach it after the start.
void Level::start(const LevelStart& spec) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Cell& cell = board_[r][c];
            cell = Cell{};
            cell.color = spec.colours[r][c];
            cell.kind = spec.kinds[r][c];
            // Only the five colours have a plain picture; anything else starts without one.
            cell.drawn = isPlainColour(cell.color);
            // Blockers are taken for the visible rows only; cells above them start with none.
            cell.stone = r < kVisibleRows ? spec.blockers[r][c] : 0;
        }
    }
    moves = spec.moves;
    targetScore = spec.targetScore;
    score = 0;
    starPending = {true, true, true};
    swapMade = false;
    bombColour = 0;
    moveBonusActive = false;
    setTargets(spec.counts);
    if (spec.number <= kLastTutorialLevel) {
        // The tutorial boards give colours in place of cell codes: every cell holding a
        // piece is a plain cell.
        for (auto& row : board_) {
            for (Cell& cell : row) {
                if (cell.drawn) {
                    cell.kind = kPlainCell;
                }
            }
        }
        return;
    }
    // Passing null means the badges attached at the start raise no events.
    settleBlockers(nullptr);
    for (auto& row : board_) {
        for (Cell& cell : row) {
            // An item is given as a cell kind, but kinds stay put while pieces fall. The code is
            // therefore moved into the piece's colour and the cell becomes plain; a cell without a
            // piece becomes plain and holds no item.
            if (cell.kind >= kFirstItem && cell.kind <= kLastItem) {
                if (cell.drawn) {
                    cell.color = cell.kind;
                }
                cell.kind = kPlainCell;
            }
        }
    }
}

// Draws until the colour completes no line of three with the two cells to the left or the two
// below, so those must be dealt already: columns left to right, rows from 0 up. With two 3s on the
// left and two 1s below, draws of 3 and 1 are thrown back. At most two colours are ruled out at
// once, so the loop ends as long as there are more.
int dealStartColour(const std::array<std::array<int, kColumns>, kRows>& colours, int row,
                    int column, RandomSource& random) {
    for (;;) {
        const int c = random.uniform(kFirstColour, kLastColour);
        const bool left =
            column >= 2 && colours[row][column - 1] == c && colours[row][column - 2] == c;
        const bool below =
            row >= 2 && colours[row - 1][column] == c && colours[row - 2][column] == c;
        if (!left && !below) {
            return c;
        }
    }
}

// Copies the lists, so clearMatches can erase crossings without touching found_. The names turn
// around here: the runs detection calls rowEliminators are the horizontal fours, which
// clearMatches turns into column eliminators.
MatchLists listsOf(const Matches& found) {
    MatchLists lists;
    lists.colourBombs = found.colorBombs;
    lists.shapes = found.shapes;
    lists.crossings = found.crossings;
    lists.horizontalFours = found.rowEliminators;
    lists.verticalFours = found.columnEliminators;
    lists.threes = found.threes;
    lists.verticalThrees = found.verticalThrees;
    return lists;
}

void Level::refillReservoir(EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::RefillReservoir));
    // One colour is drawn per hole in the order of the list, so a changed order gives other
    // colours from the same source and a replay would part from the play.
    for (const Pos p : reservoirHoles(board_)) {
        Cell& cell = board_[p.row][p.column];
        cell.color = random().uniform(kFirstColour, kLastColour);
        cell.drawn = true;
        Event dealt = event(EventKind::Dealt, p);
        dealt.colour = cell.color;
        sink.on(dealt);
    }
}

// Shuffles the colours of the dealt cells until a move exists, trying at most maxDeals times. Only
// colours travel; specials, kinds and badges stay in their cells. True means the board holds a
// deal with a move, false that the old colours are back.
bool Level::redeal(int maxDeals) {
    const Recording recording(*this, stepOf(Operation::Redeal, {}, {}, maxDeals));
    const std::vector<Pos> cells = dealtCells(board_);
    std::vector<int> original;
    for (const Pos p : cells) {
        original.push_back(board_[p.row][p.column].color);
    }
    const auto give = [&](const std::vector<int>& colours) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            board_[cells[i].row][cells[i].column].color = colours[i];
        }
    };
    // Every deal of a single colour is the same deal.
    if (std::adjacent_find(original.begin(), original.end(), std::not_equal_to<>()) ==
        original.end()) {
        maxDeals = std::min(maxDeals, 1);
    }
    Pos first;
    Pos second;
    // A deal that leaves a line standing always "has a move" (the hint search sees the
    // line), so it is kept only when no clean deal with a real move turns up.
    std::vector<int> withRun;
    for (int deal = 0; deal < maxDeals; ++deal) {
        // The copy only gives the list its size. The values are read back from the board, so each
        // shuffle starts from the deal before it and not from the original order.
        std::vector<int> colours = original;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            colours[i] = board_[cells[i].row][cells[i].column].color;
        }
        random().shuffle(colours);
        give(colours);
        if (hasStandingRun(board_)) {
            // Only the first such deal is kept, as a fallback; later ones with a standing line are
            // dropped.
            if (withRun.empty() && findHintPair(board_, first, second)) {
                withRun = colours;
            }
            continue;
        }
        if (findHintPair(board_, first, second)) {
            return true;
        }
    }
    if (!withRun.empty()) {
        give(withRun);
        if (findHintPair(board_, first, second)) {
            return true;
        }
    }
    give(original);
    return false;
}

bool Level::findHint() {
    Pos first;
    Pos second;
    if (findHintPair(board_, first, second)) {
        hint = std::pair{first, second};
        return true;
    }
    // Without this an earlier hint would go on pointing at a pair that is no longer a move.
    hint.reset();
    return false;
}

// Only draws the list; neither the board nor the moves change here. Because the board stays as it
// is, the same cell can come up twice, which giveSpecial answers by keeping the special already
// there while it spends a bonus move.
std::vector<Level::BonusConversion> Level::drawMoveBonus() {
    const Recording recording(*this, stepOf(Operation::DrawMoveBonus));
    const auto candidate = [this](Pos p) {
        const Cell& cell = board_[p.row][p.column];
        return isPlainColour(cell.color) && cell.special == 0 && cell.drawn;
    };
    std::vector<BonusConversion> out;
    // One conversion more than there are moves: with 3 moves left, 4 are drawn. In giveSpecial the
    // first three spend a move each and the fourth finds none to spend.
    for (int i = 1; i <= moves + 1; ++i) {
        // The kind is drawn before the cell, and even when no candidate turns out to be left.
        // Changing this order changes what the random source gives from then on.
        const int kind = random().uniform(1, 3);
        bool any = false;
        for (int r = 0; r < kVisibleRows && !any; ++r) {
            for (int c = 0; c < kColumns && !any; ++c) {
                any = candidate(at(r, c));
            }
        }
        if (!any) {
            break;
        }
        Pos p;
        // The scan above found at least one candidate, so this loop can end; without it a board
        // with none would hang here.
        do {
            const int row = random().uniform(0, kVisibleRows - 1);
            const int column = random().uniform(0, kColumns - 1);
            p = at(row, column);
        } while (!candidate(p));
        out.push_back({p, kind});
    }
    return out;
}

// Fills the slots from the counts that are not zero, in order, until the slots run out. Kinds
// start at 1, so counts[4] = 12 and counts[9] = 3 give the slots {5, 12} and {10, 3}; an unused
// slot keeps kind 0.
void Level::setTargets(const std::array<int, 22>& counts) {
    targets = {};
    std::size_t slot = 0;
    for (int i = 0; i < kTargetKinds && slot < targets.size(); ++i) {
        if (counts[static_cast<std::size_t>(i)] != 0) {
            targets[slot++] = {i + 1, counts[static_cast<std::size_t>(i)]};
        }
    }
}

// Unused slots are passed over, so a level without targets counts as done.
bool Level::targetsDone() const {
    for (const TargetSlot& t : targets) {
        if (t.kind != 0 && t.remaining != 0) {
            return false;
        }
    }
    return true;
}

void Level::book(int kind, Pos at, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::Book, at, {}, kind));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        TargetSlot& slot = targets[i];
        if (slot.kind == 0 || slot.kind != kind) {
            continue;
        }
        if (slot.remaining == 0) {
            // A completed target counts nothing more, and no later counter is looked at.
            return;
        }
        // A count below zero never runs down: it is still reported as booked, but targetsDone
        // stays false for it.
        if (slot.remaining > 0) {
            --slot.remaining;
        }
        // Must follow the countdown, because placeItem asks whether any are still needed. With 2
        // remaining the count drops to 1 and another item is placed; with 1 it drops to 0 and none
        // is.
        if (isItemKind(kind)) {
            placeItem(kind, sink);
        }
        Event e = event(EventKind::Booked, at);
        e.value = kind;
        // The event carries the index of the slot as its mode, beside the kind in its value.
        e.mode = static_cast<int>(i);
        sink.on(e);
    }
}

void Level::placeItem(int item, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::PlaceItem, {}, {}, item));
    if (!isItem(item)) {
        return;
    }
    bool needed = false;
    for (const TargetSlot& t : targets) {
        needed = needed || (t.kind == item && t.remaining >= 1);
    }
    if (!needed) {
        return;
    }
    // The draw repeats until it lands on a piece of the top visible row; when that row
    // holds none (all gaps, stones or items), no item is placed.
    constexpr int top = kVisibleRows - 1;
    const auto takes = [this](int c) {
        const Cell& cell = board_[top][c];
        return cell.drawn && cell.color >= kFirstColour;
    };
    bool any = false;
    for (int c = 0; c < kColumns; ++c) {
        any = any || takes(c);
    }
    if (!any) {
        Event none = event(EventKind::NoRoomForItem, {});
        none.value = item;
        sink.on(none);
        return;
    }
    int c = 0;
    // Ends because the check above found at least one column that takes an item.
    do {
        c = random().uniform(0, kColumns - 1);
    } while (!takes(c));
    // The piece is overwritten, not hit, so it is neither scored nor booked and its special is
    // lost without firing. The cell's kind and badge are left as they were.
    Cell& cell = board_[top][c];
    cell.special = 0;
    cell.color = item;
    cell.drawn = true;
    Event placed = event(EventKind::ItemPlaced, at(top, c));
    placed.value = item;
    sink.on(placed);
}

// Takes the items that have reached row 0, the bottom row. Each leaves a gap that stays until the
// next fall.
void Level::collectItems(EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::CollectItems));
    for (int c = 0; c < kColumns; ++c) {
        Cell& cell = board_[0][c];
        if (!isItem(cell.color)) {
            continue;
        }
        const int item = cell.color;
        // Booked while the item is still in its cell, so the booking, and any new item it places
        // in the top row, is reported before the collection.
        book(item, at(0, c), sink);
        cell.color = kEmpty;
        cell.drawn = false;
        cell.badge = false;
        cell.special = 0;
        Event collected = event(EventKind::ItemCollected, at(0, c));
        collected.value = item;
        sink.on(collected);
    }
}

void Level::scorePiece(EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::ScorePiece));
    // Every cleared piece scores alike, colour bombs included.
    score += piecePoints(swapMade, kCascadeBonus);
    const int progress = progressFor(score, targetScore);
    Event scored = event(EventKind::Scored, {});
    // The event carries the total score, not the points of this piece.
    scored.value = score;
    scored.mode = progress;
    sink.on(scored);
    if (const int star = starToEarn(progress, starPending); star != 0) {
        // Stars count from 1 and the array from 0, so star 2 clears starPending[1]. Once cleared
        // it is no longer offered as pending, so it is not lit again.
        starPending[star - 1] = false;
        Event lit = event(EventKind::StarLit, {});
        lit.value = star;
        sink.on(lit);
    }
}

// Turns blocker codes into what the rules work with: a badge moves onto the piece, and another
// blocker gives the piece the stone colour. The start calls it without a list; hit calls it after
// each landed hit and reports the badges it collects. Running it again with no change in between
// alters nothing.
void Level::settleBlockers(std::vector<Pos>* badged) {
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Cell& cell = board_[r][c];
            if (cell.stone <= 0) {
                continue;
            }
            if (cell.stone == kCollectBadge) {
                // The badge rides on the piece from now on, so it falls with it.
                if (cell.drawn) {
                    cell.badge = true;
                    if (badged) {
                        badged->push_back(at(r, c));
                    }
                }
                // The code is used up even when the cell has no piece to carry the badge.
                cell.stone = 0;
                continue;
            }
            if (cell.drawn) {
                cell.color = kStone;
            }
        }
    }
}

// hitCell works on the board and lists what happened; the loop then turns that list into bookings,
// score and events. A hit that does not land returns false with no event at all, while a landed
// one closes with HitEnded after any badges.
bool Level::hit(Pos p, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::Hit, p));
    const HitResult result = hitCell(board_, p);
    if (!result.landed) {
        return false;
    }
    for (std::size_t i = 0; i < result.count; ++i) {
        const HitEvent& h = result.events[i];
        Event e = event(EventKind::Hit, h.at);
        e.hit = h;
        switch (h.step) {
        case HitStep::ChainBroken:
        case HitStep::LayerWorn:
        case HitStep::StoneWorn:
            sink.on(e);
            break;
        case HitStep::FrozenFreed:
            book(kTargetFrozenFreed, h.at, sink);
            sink.on(e);
            break;
        case HitStep::IceWorn:
            // The last ice comes as two entries but is reported as one. For IceWorn then
            // LastIceGone, the booking is sent first, then the IceWorn event, and i moves past the
            // second entry.
            if (i + 1 < result.count && result.events[i + 1].step == HitStep::LastIceGone) {
                book(kTargetLastUnderIce, h.at, sink);
                ++i;
            }
            sink.on(e);
            break;
        case HitStep::LastIceGone:
            break; // booked with the IceWorn before it
        // One piece can count for three targets: its badge, its special and its colour. Badge and
        // special are booked before the piece is scored and shown, the colour after; the sink sees
        // this order.
        case HitStep::Cleared:
            if (h.badge) {
                book(kTargetCollectMarker, h.at, sink);
            }
            if (isSpecial(h.special)) {
                book(specialTarget(h.special), h.at, sink);
            }
            scorePiece(sink);
            sink.on(e);
            book(h.colour, h.at, sink);
            break;
        case HitStep::StoneBroken:
            book(kTargetStone, h.at, sink);
            sink.on(e);
            break;
        }
    }
    // Settled once all the entries are handled, so the badge events come after those of the hit
    // itself.
    std::vector<Pos> badged;
    settleBlockers(&badged);
    for (Pos b : badged) {
        sink.on(event(EventKind::BadgeAttached, b));
    }
    sink.on(event(EventKind::HitEnded, p));
    return true;
}

void Level::hitAndFire(Pos p, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::HitAndFire, p));
    // Read before the hit, which may clear the special from the cell. The special fires whatever
    // hit returns.
    const int kind = board_[p.row][p.column].special;
    hit(p, sink);
    if (isSpecial(kind)) {
        fire(kind, p, sink);
    }
}

// The kind is passed in because the cell may already be empty when its special fires. Nothing is
// hit here directly; each effect does its own hitting.
void Level::fire(int kind, Pos p, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::Fire, p, {}, kind));
    switch (specialFromCode(kind)) {
    case Special::Row:
        clearRow(p, sink);
        break;
    case Special::Column:
        clearColumn(p, sink);
        break;
    // Reaches one cell each way, a square of 3 by 3.
    case Special::TL:
        explodeSquare(p, 2, 1, sink);
        break;
    case Special::ColourBomb:
        // A bomb set off by another effect has no partner of its own, so it takes the colour last
        // set by beginMatchSwap or combineColourBomb.
        fireColourBomb(p, bombColour, RayMode::ClearColour, sink);
        break;
    case Special::None:
        break;
    }
}

void Level::clearLine(Pos p, bool alongRow, EventSink& sink) {
    if (!isVisible(p.row, p.column)) {
        return;
    }
    Event fired = event(EventKind::Fired, p);
    fired.special = code(alongRow ? Special::Row : Special::Column);
    // Read before the loop, because the hit on the special's own cell may clear its colour.
    fired.colour = board_[p.row][p.column].color;
    sink.on(fired);
    const int length = alongRow ? kColumns : kVisibleRows;
    // Runs from index 0 to the far end, not outwards from p, and this decides which specials in
    // the line fire first. Gaps are passed to hit as well.
    for (int i = 0; i < length; ++i) {
        const Pos q = alongRow ? at(p.row, i) : at(i, p.column);
        // A special in the line fires after its own hit; the eliminator's own cell is hit.
        if (board_[q.row][q.column].special != 0 && !(q == p)) {
            hitAndFire(q, sink);
        } else {
            hit(q, sink);
        }
    }
    // The row's beams fly longer than the column's.
    holdGravity(alongRow ? 0.54f : 0.4f, p, sink);
}

void Level::clearRow(Pos p, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::ClearRow, p));
    clearLine(p, true, sink);
}

void Level::clearColumn(Pos p, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::ClearColumn, p));
    clearLine(p, false, sink);
}

void Level::explodeSquare(Pos p, int up, int down, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::ExplodeSquare, p, {}, up, down));
    Event fired = event(EventKind::Fired, p);
    fired.special = code(Special::TL);
    sink.on(fired);
    // The upper bound is up - 1, so the reach is down cells one way and up - 1 the other. With
    // p.row 4, up 2 and down 1 cover rows 3 to 5; up 3 and down 2 cover rows 2 to 6. Cells off the
    // visible board and gaps are skipped.
    for (int r = p.row - down; r <= p.row + up - 1; ++r) {
        for (int c = p.column - down; c <= p.column + up - 1; ++c) {
            if (isVisible(r, c) && board_[r][c].drawn) {
                hitAndFire(at(r, c), sink);
            }
        }
    }
    holdGravity(0.4f, p, sink);
}

// Hits only the bomb and sends one ray to each target; the targets change later, when the driver
// calls rayLands for each ray. The bomb is hit before the scan, so once cleared it draws no ray to
// itself.
void Level::fireColourBomb(Pos p, int colour, RayMode mode, EventSink& sink) {
    const Recording recording(
        *this, stepOf(Operation::FireColourBomb, p, {}, colour, static_cast<int>(mode)));
    if (isVisible(p.row, p.column)) {
        hit(p, sink); // the bomb itself
    }
    for (int r = 0; r < kVisibleRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& cell = board_[r][c];
            const bool target =
                mode == RayMode::ClearEverything ? cell.drawn : cell.color == colour;
            // A piece without its picture gets no ray, and nothing lands on it.
            if (!target || !cell.drawn) {
                continue;
            }
            Event ray = event(EventKind::RaySent, at(r, c));
            ray.from = p;
            ray.mode = static_cast<int>(mode);
            ray.colour = colour;
            sink.on(ray);
        }
    }
    Event fired = event(EventKind::Fired, p);
    fired.special = code(Special::ColourBomb);
    fired.colour = colour;
    sink.on(fired);
    holdGravity(0.4f, p, sink);
}

// The piece may have fallen while its ray was on the way: now is where it is, sentTo where it was
// when the ray left. Hits and new specials go to now, but a special fires from sentTo.
void Level::rayLands(Pos now, Pos sentTo, RayMode mode, EventSink& sink) {
    const Recording recording(*this,
                              stepOf(Operation::RayLands, now, sentTo, static_cast<int>(mode)));
    Cell& cell = board_[now.row][now.column];
    if (!cell.drawn) {
        return; // the piece went before its ray came: the ray lands on nothing
    }
    switch (mode) {
    case RayMode::ClearColour:
        if (isSpecial(cell.special)) {
            fire(cell.special, sentTo, sink);
        } else if (cell.special == 0) {
            hit(now, sink);
        }
        break;
    case RayMode::MakeLine:
    case RayMode::MakeLineToo: {
        const int kind = random().uniform(1, 2);
        giveSpecial(now, kind, cell.color, sink);
        // Fires what the cell holds, not the kind just drawn. During the move bonus giveSpecial
        // may keep an older special, so a piece of kind 2 that draws 1 still fires as 2.
        fire(cell.special, sentTo, sink);
        break;
    }
    case RayMode::MakeTL:
        giveSpecial(now, code(Special::TL), cell.color, sink);
        fire(cell.special, sentTo, sink);
        break;
    case RayMode::ClearEverything:
        hit(now, sink);
        break;
    }
}

// Turns a matched piece into a special, or does nothing when the cell is locked or has no piece.
// The caller passes the colour read before anything fired, since firing may have cleared it.
void Level::makeMatchSpecial(Pos p, int kind, int colour, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::MakeMatchSpecial, p, {}, kind, colour));
    Cell& cell = board_[p.row][p.column];
    if (isLocked(cell.kind) || !cell.drawn) {
        return;
    }
    bool remade = false;
    if (cell.special != 0) {
        // A special made special again fires first; its effect clears its own cell.
        fire(cell.special, p, sink);
        Cell& after = board_[p.row][p.column];
        // The effect has usually cleared this cell, so colour and picture are put back before the
        // new special goes in.
        after.color = std::abs(colour);
        after.drawn = true;
        remade = true;
    } else if (std::abs(colour) == kColourBomb) {
        cell.color = kColourBomb;
    }
    board_[p.row][p.column].special = kind;
    Event made = event(EventKind::SpecialMade, p);
    made.special = kind;
    made.colour = std::abs(colour);
    made.remade = remade;
    sink.on(made);
}

// Gives a special outside any match and scores it, even when the piece keeps the special it had.
// It does not fire; rayLands does that itself afterwards.
void Level::giveSpecial(Pos p, int kind, int colour, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::GiveSpecial, p, {}, kind, colour));
    Cell& cell = board_[p.row][p.column];
    if (!cell.drawn) {
        return;
    }
    score += kPointsPerGivenSpecial;
    Event given = event(EventKind::SpecialGiven, p);
    given.special = kind;
    given.colour = colour;
    given.value = score;
    // With no moves left the last special of the bonus costs nothing and is given like one outside
    // the bonus, replacing any special already there.
    if (moveBonusActive && moves >= 1) {
        moves -= 1;
        given.mode = 1; // a move of the bonus was spent on it
        if (cell.special != 0) {
            given.remade = true; // already a special: it keeps its kind, frame and glow
            sink.on(given);
            return;
        }
    }
    cell.special = kind;
    sink.on(given);
}

namespace {

bool isTL(int kind) {
    return kind == code(Special::TL);
}
bool isBomb(int kind) {
    return kind == code(Special::ColourBomb);
}

// The combination target a pair of swapped kinds books on its way (0: none): `a` and `b`
// as they met, `bombPath` for a swap that set off a colour bomb.
int combinationBooked(int a, int b, bool bombPath) {
    // Tests the pair both ways round, so it does not matter which of the two pieces was dragged.
    const auto pairIs = [a, b](auto first, auto second) {
        return (first(a) && second(b)) || (first(b) && second(a));
    };
    if (bombPath) {
        if (isBomb(a) && isBomb(b)) {
            return kTargetBombBomb;
        }
        if (pairIs(isBomb, isTL)) {
            return kTargetBombTL;
        }
        return pairIs(isBomb, isLineSpecial) ? kTargetBombLine : 0;
    }
    if (isTL(a) && isTL(b)) {
        return kTargetTLTL;
    }
    if (pairIs(isTL, isLineSpecial)) {
        return kTargetTLLine;
    }
    // Whatever is left without a TL is taken for two line specials unchecked, so call this only
    // for swaps that really combine.
    return isTL(a) || isTL(b) ? 0 : kTargetLineLine;
}

} // namespace

// Must run before the effects, which clear the two cells it reads. A bomb is recognised here by
// its colour, not by its special.
void Level::bookCombination(EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::BookCombination));
    const int from = board_[swapFrom.row][swapFrom.column].special;
    const int to = board_[swapTo.row][swapTo.column].special;
    const bool bombPath = board_[swapFrom.row][swapFrom.column].color == kColourBomb ||
                          board_[swapTo.row][swapTo.column].color == kColourBomb;
    if (const int kind = combinationBooked(from, to, bombPath); kind != 0) {
        book(kind, swapTo, sink);
    }
}

void Level::combineColourBomb(EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::CombineColourBomb));
    bookCombination(sink);
    // The rays start at the bomb and go for the partner's colour and kind.
    const Cell& to = board_[swapTo.row][swapTo.column];
    const Cell& from = board_[swapFrom.row][swapFrom.column];
    // When both pieces are bombs, the one at swapTo fires and the other counts as its partner.
    if (to.color == kColourBomb) {
        // Set before the rays go out, so that bombs set off later by this combination go for the
        // same colour.
        bombColour = from.color;
        // The partner's special code serves directly as the ray mode, so the two enumerations must
        // keep matching values.
        fireColourBomb(swapTo, from.color, static_cast<RayMode>(from.special), sink);
    } else {
        bombColour = to.color;
        fireColourBomb(swapFrom, to.color, static_cast<RayMode>(to.special), sink);
    }
}

void Level::combineTwoTL(EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::CombineTwoTL));
    bookCombination(sink);
    // Each square is 5 by 5, two cells each way. For two pieces side by side they cover 5 by 6
    // together, and the shared cells are visited twice.
    explodeSquare(swapTo, 3, 2, sink);
    explodeSquare(swapFrom, 3, 2, sink);
}

void Level::combineTwoLines(EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::CombineTwoLines));
    bookCombination(sink);
    // Always the row of one cell and the column of the other, whichever way the two specials
    // pointed themselves.
    clearRow(swapTo, sink);
    clearColumn(swapFrom, sink);
}

// The 3 by 3 square around swapTo, row by row from the lowest, cut at the edges: 9 cells in the
// middle of the board, 4 at row 0, column 0. It changes nothing and so is not journaled.
std::vector<Pos> Level::tlLineSquare() const {
    std::vector<Pos> square;
    for (int r = swapTo.row - 1; r <= swapTo.row + 1; ++r) {
        for (int c = swapTo.column - 1; c <= swapTo.column + 1; ++c) {
            if (isVisible(r, c)) {
                square.push_back(at(r, c));
            }
        }
    }
    return square;
}

// Fires without a hit of its own; clearing the cell is left to the effect.
void Level::fireIfSpecial(Pos p, EventSink& sink) {
    const int kind = board_[p.row][p.column].special;
    if (isSpecial(kind)) {
        fire(kind, p, sink);
    }
}

void Level::hitIfPlain(Pos p, EventSink& sink) {
    const Cell& cell = board_[p.row][p.column];
    // Callers run this right after fireIfSpecial, so a cell its effect has already emptied must
    // not be hit again. A special still standing, or one just made, is left alone too.
    if (cell.special != 0 || !cell.drawn) {
        return;
    }
    hit(p, sink);
}

// Clears runs that leave a special of the given kind. A fixedColour of 0 or more is the colour the
// special gets; -1 means it keeps the colour of its piece.
void Level::clearLongRuns(const std::vector<Run>& runs, int kind, int fixedColour,
                          EventSink& sink) {
    for (const Run& run : runs) {
        for (std::size_t j = 0; j < run.size; ++j) {
            const Pos p = run.cells[j];
            // The special keeps the colour the piece had before anything fired.
            const int colour = fixedColour >= 0 ? fixedColour : board_[p.row][p.column].color;
            fireIfSpecial(p, sink);
            // After a player swap the swapped piece becomes the special, in a cascade the
            // run's first piece.
            if ((swapMade && atSwapCell(p)) || (j == 0 && !swapMade)) {
                makeMatchSpecial(p, kind, colour, sink);
            } else {
                hitIfPlain(p, sink);
            }
        }
    }
}

void Level::fall(std::vector<FallStep>& steps, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::Fall));
    planFalls(board_, steps);
    for (const FallStep& step : steps) {
        Event fell = event(EventKind::Fell, step.to);
        fell.from = step.from;
        // Read at the destination, because planFalls has already moved the pieces.
        fell.colour = board_[step.to.row][step.to.column].color;
        sink.on(fell);
    }
}

// One round of a cascade: the driver calls it, lets the pieces fall and calls again until it
// returns false.
bool Level::resolveStep(EventSink& sink, bool refill) {
    const Recording recording(*this, stepOf(Operation::ResolveStep, {}, {}, refill ? 1 : 0));
    const bool any = detect();
    Event detected = event(EventKind::Detected, {});
    detected.value = static_cast<int>(found_.horizontal.size() + found_.vertical.size());
    sink.on(detected);
    // Comes after detection and before clearing, so the new pieces cannot join this round's
    // matches. It happens even when nothing matched.
    if (refill) {
        refillReservoir(sink);
    }
    if (!any) {
        swapMade = false;
        return false;
    }
    MatchLists lists = listsOf(found_);
    clearMatches(lists, sink);
    return true;
}

// Works through the lists in a fixed order: bombs, shapes, fours, threes. An earlier list may fire
// into cells of a later one, so cells are read afresh at each visit and not taken from detection.
void Level::clearMatches(MatchLists& lists, EventSink& sink) {
    const Recording recording(*this, stepOf(Operation::ClearMatches));
    Event started = event(EventKind::MatchesCleared, {});
    started.value = static_cast<int>(lists.colourBombs.size() + lists.shapes.size() +
                                     lists.horizontalFours.size() + lists.verticalFours.size() +
                                     lists.threes.size() + lists.verticalThrees.size());
    sink.on(started);
    clearLongRuns(lists.colourBombs, code(Special::ColourBomb), kColourBomb, sink);

    for (const Run& shape : lists.shapes) {
        for (Pos p : shape) {
            const int colour = board_[p.row][p.column].color;
            fireIfSpecial(p, sink);
            for (auto it = lists.crossings.begin(); it != lists.crossings.end(); ++it) {
                if (*it == p) {
                    makeMatchSpecial(p, code(Special::TL), colour, sink);
                    // Removed so that another shape through the same cell does not make the
                    // special twice. The break is needed because erasing invalidates the iterator.
                    lists.crossings.erase(it);
                    break;
                }
            }
            // Passes over a special just made at the crossing; if none could be made there because
            // the cell is locked, the piece is hit like the others.
            hitIfPlain(p, sink);
        }
    }

    // A horizontal four leaves a column eliminator, a vertical four a row eliminator.
    clearLongRuns(lists.horizontalFours, code(Special::Column), -1, sink);
    clearLongRuns(lists.verticalFours, code(Special::Row), -1, sink);

    for (const auto* runs : {&lists.threes, &lists.verticalThrees}) {
        for (const Run& run : *runs) {
            for (Pos p : run) {
                if (board_[p.row][p.column].special == 0) {
                    hitIfPlain(p, sink);
                } else {
                    fireIfSpecial(p, sink);
                }
            }
        }
    }
    // Dropped only now, because scoring and the place of new specials depend on it all through the
    // clear. The next round then counts as a cascade.
    swapMade = false;
}

} // namespace model
