// Keeping and replaying a play's journal, and telling two level states apart.
#include "game/level/journal.h"

#include "game/level/level.h"

#include <cstdio>

namespace model {

// Replays a recorded play on a fresh level and reports the first point where it goes another way.
// The replay starts from the journal's origin and, before each recorded step, takes a snapshot of
// the level and compares it with the one the journal holds for that moment. Only when the two
// agree is the step turned back into the level call it stands for. Because the check comes before
// the step, a mismatch found at step i was caused by step i - 1, and a last comparison after the
// loop covers the final step.
Journal::Journal() = default;
Journal::~Journal() = default;

// The words returned here end up in the replay's mismatch message. They are string literals, so
// the pointer stays valid and the caller frees nothing. A new operation needs a case here and
// another in apply.
const char* nameOf(Operation op) {
    switch (op) {
    case Operation::Hit:
        return "hit";
    case Operation::HitAndFire:
        return "hit and fire";
    case Operation::Fire:
        return "fire";
    case Operation::ResolveStep:
        return "resolve step";
    case Operation::ClearMatches:
        return "clear matches";
    case Operation::MakeMatchSpecial:
        return "make match special";
    case Operation::GiveSpecial:
        return "give special";
    case Operation::RayLands:
        return "ray lands";
    case Operation::ClearRow:
        return "clear row";
    case Operation::ClearColumn:
        return "clear column";
    case Operation::ExplodeSquare:
        return "explode square";
    case Operation::FireColourBomb:
        return "fire colour bomb";
    case Operation::BookCombination:
        return "book combination";
    case Operation::CombineColourBomb:
        return "combine colour bomb";
    case Operation::CombineTwoTL:
        return "combine two T/L";
    case Operation::CombineTwoLines:
        return "combine two lines";
    case Operation::RefillReservoir:
        return "refill reservoir";
    case Operation::Fall:
        return "fall";
    case Operation::Redeal:
        return "redeal";
    case Operation::DrawMoveBonus:
        return "draw move bonus";
    case Operation::Book:
        return "book";
    case Operation::PlaceItem:
        return "place item";
    case Operation::CollectItems:
        return "collect items";
    case Operation::ScorePiece:
        return "score piece";
    case Operation::SelectSwap:
        return "select swap";
    case Operation::BeginMatchSwap:
        return "begin match swap";
    case Operation::Exchange:
        return "exchange";
    case Operation::SpendMove:
        return "spend move";
    case Operation::AddMoves:
        return "add moves";
    case Operation::BeginMoveBonus:
        return "begin move bonus";
    case Operation::Seed:
        return "seed";
    }
    // Reached only by a value that matches no case; the message then still gets a printable name.
    return "?";
}

// Copies out the fields that differenceOf compares. The seed and the last matches are not copied,
// so a difference in those shows only once it changes a copied field, for example when another
// colour is dealt.
LevelState stateOf(const Level& level) {
    LevelState s;
    s.board = level.board();
    s.moves = level.moves;
    s.targetScore = level.targetScore;
    s.score = level.score;
    // The level's target list sets the number of rounds, so the snapshot's arrays must have at
    // least that many places. Places past the list keep their initial values.
    for (std::size_t i = 0; i < level.targets.size(); ++i) {
        s.targetKinds[i] = level.targets[i].kind;
        s.targetsLeft[i] = level.targets[i].remaining;
    }
    s.starPending = level.starPending;
    s.swapMade = level.swapMade;
    s.swapTo = level.swapTo;
    s.swapFrom = level.swapFrom;
    s.bombColour = level.bombColour;
    s.moveBonusActive = level.moveBonusActive;
    s.collectDue = level.collectDue;
    return s;
}

namespace {

// Builds texts such as "moves 11, not 12", the replayed value first and the recorded one second.
// Flags passed in become 0 or 1. A text too long for the buffer is cut, not written past its end.
std::string differs(const char* what, int got, int expected) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %d, not %d", what, got, expected);
    return line;
}

// Call this only for two cells that differ: it names the first differing field and takes the badge
// for granted when the other five agree.
std::string cellDifference(int row, int column, const Cell& got, const Cell& expected) {
    char where[48];
    std::snprintf(where, sizeof where, "cell (%d,%d) ", row, column);
    const std::string at = where;
    if (got.color != expected.color) {
        // The joined string is a temporary that lives until the whole call is done, so its pointer
        // is good while differs formats the text.
        return differs((at + "colour").c_str(), got.color, expected.color);
    }
    if (got.special != expected.special) {
        return differs((at + "special").c_str(), got.special, expected.special);
    }
    if (got.kind != expected.kind) {
        return differs((at + "cell code").c_str(), got.kind, expected.kind);
    }
    if (got.stone != expected.stone) {
        return differs((at + "blocker").c_str(), got.stone, expected.stone);
    }
    if (got.drawn != expected.drawn) {
        return differs((at + "on the board").c_str(), got.drawn, expected.drawn);
    }
    // No test is needed here, since the badge is the one field of the cell not yet compared.
    return differs((at + "badge").c_str(), got.badge, expected.badge);
}

} // namespace

// Returns the first difference in a fixed order, or an empty string when there is none. The board
// goes first, from row 0 up through the reservoir rows, so a wrong piece is reported ahead of the
// score it may have changed.
std::string differenceOf(const LevelState& got, const LevelState& expected) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!(got.board[r][c] == expected.board[r][c])) {
                return cellDifference(r, c, got.board[r][c], expected.board[r][c]);
            }
        }
    }
    if (got.moves != expected.moves) {
        return differs("moves", got.moves, expected.moves);
    }
    if (got.score != expected.score) {
        return differs("score", got.score, expected.score);
    }
    if (got.targetScore != expected.targetScore) {
        return differs("target score", got.targetScore, expected.targetScore);
    }
    // One index serves the targets and the stars, so starPending needs as many places as
    // targetKinds. The texts count from one: index 0 is "target 1" or "star 1".
    for (std::size_t i = 0; i < got.targetKinds.size(); ++i) {
        if (got.targetKinds[i] != expected.targetKinds[i] ||
            got.targetsLeft[i] != expected.targetsLeft[i]) {
            return differs(("target " + std::to_string(i + 1) + " left").c_str(),
                           got.targetsLeft[i], expected.targetsLeft[i]);
        }
        if (got.starPending[i] != expected.starPending[i]) {
            return differs(("star " + std::to_string(i + 1) + " pending").c_str(),
                           got.starPending[i], expected.starPending[i]);
        }
    }
    if (got.swapMade != expected.swapMade) {
        return differs("swap made", got.swapMade, expected.swapMade);
    }
    if (!(got.swapTo == expected.swapTo) || !(got.swapFrom == expected.swapFrom)) {
        return "the swap's cells";
    }
    if (got.bombColour != expected.bombColour) {
        return differs("bomb colour", got.bombColour, expected.bombColour);
    }
    if (got.moveBonusActive != expected.moveBonusActive) {
        return differs("move bonus", got.moveBonusActive, expected.moveBonusActive);
    }
    if (got.collectDue != expected.collectDue) {
        return differs("collection due", got.collectDue, expected.collectDue);
    }
    return {};
}

// Events and falls are thrown away, as a replay has no view to animate. What a step's a, b, x and
// y mean depends on its operation, so the order of arguments here must match the way the step was
// recorded. There is no default: an operation without a case would leave the level as it was.
void apply(Level& level, const Step& step) {
    NoEvents none;
    std::vector<FallStep> falls;
    switch (step.op) {
    case Operation::Hit:
        level.hit(step.a, none);
        break;
    case Operation::HitAndFire:
        level.hitAndFire(step.a, none);
        break;
    case Operation::Fire:
        level.fire(step.x, step.a, none);
        break;
    case Operation::ResolveStep:
        level.resolveStep(none, step.x != 0);
        break;
    // The braces give the lists a scope of their own; without them the later case labels would
    // jump past an initialisation, which C++ does not allow.
    case Operation::ClearMatches: {
        // The scene clears what the last detection found, as the tick does.
        MatchLists lists = listsOf(level.lastMatches());
        level.clearMatches(lists, none);
        break;
    }
    case Operation::MakeMatchSpecial:
        level.makeMatchSpecial(step.a, step.x, step.y, none);
        break;
    case Operation::GiveSpecial:
        level.giveSpecial(step.a, step.x, step.y, none);
        break;
    case Operation::RayLands:
        // The mode is kept as a plain number and cast back unchecked, so it must have come from a
        // RayMode.
        level.rayLands(step.a, step.b, static_cast<RayMode>(step.x), none);
        break;
    case Operation::ClearRow:
        level.clearRow(step.a, none);
        break;
    case Operation::ClearColumn:
        level.clearColumn(step.a, none);
        break;
    case Operation::ExplodeSquare:
        level.explodeSquare(step.a, step.x, step.y, none);
        break;
    case Operation::FireColourBomb:
        level.fireColourBomb(step.a, step.x, static_cast<RayMode>(step.y), none);
        break;
    case Operation::BookCombination:
        level.bookCombination(none);
        break;
    case Operation::CombineColourBomb:
        level.combineColourBomb(none);
        break;
    case Operation::CombineTwoTL:
        level.combineTwoTL(none);
        break;
    case Operation::CombineTwoLines:
        level.combineTwoLines(none);
        break;
    case Operation::RefillReservoir:
        level.refillReservoir(none);
        break;
    case Operation::Fall:
        level.fall(falls);
        break;
    case Operation::Redeal:
        level.redeal(step.x);
        break;
    case Operation::DrawMoveBonus:
        level.drawMoveBonus();
        break;
    case Operation::Book:
        level.book(step.x, step.a, none);
        break;
    case Operation::PlaceItem:
        level.placeItem(step.x, none);
        break;
    case Operation::CollectItems:
        level.collectItems(none);
        break;
    case Operation::ScorePiece:
        level.scorePiece(none);
        break;
    case Operation::SelectSwap:
        level.selectSwap(step.a, step.b);
        break;
    case Operation::BeginMatchSwap:
        level.beginMatchSwap();
        break;
    case Operation::Exchange:
        level.exchange(step.a, step.b);
        break;
    case Operation::SpendMove:
        level.spendMove();
        break;
    case Operation::AddMoves:
        level.addMoves(step.x);
        break;
    case Operation::BeginMoveBonus:
        level.beginMoveBonus();
        break;
    case Operation::Seed:
        // The cast wraps modulo 2 to the power 32, so a large seed kept as a negative number comes
        // back whole: -1 gives 4294967295.
        level.seed(static_cast<std::uint32_t>(step.x));
        break;
    }
}

ReplayResult replay(const Journal& journal, const LevelState& final, const SwapCheck& check) {
    ReplayResult result;
    if (!journal.started()) {
        // A journal that was not started has no origin to play from, so the result goes back
        // untouched.
        return result;
    }
    // The steps run on this local level, which begins as the journal's origin.
    Level level = journal.origin();
    const std::vector<Step>& steps = journal.steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The journal must hold one earlier state per step, since the index is not checked. At i =
        // 0 this tests the origin itself, before anything has been applied.
        const std::string what = differenceOf(stateOf(level), journal.before()[i]);
        if (!what.empty()) {
            result.same = false;
            result.step = i;
            // With i = 3 the text could read "moves 11, not 12 after step 2 (spend move), before
            // fall". The step number in the result is then 3, although step 2 made the difference.
            result.what = what +
                          (i == 0 ? std::string(" before the first step")
                                  : std::string(" after step ") + std::to_string(i - 1) + " (" +
                                        nameOf(steps[i - 1].op) + ")") +
                          ", before " + nameOf(steps[i].op);
            return result;
        }
        // The check is optional. It runs before the step is applied, so it sees the board as it
        // stood when the swap was chosen; any text it returns ends the replay.
        if (check && steps[i].op == Operation::SelectSwap) {
            if (std::string why = check(level, steps[i]); !why.empty()) {
                result.same = false;
                result.step = i;
                result.what = why;
                return result;
            }
        }
        apply(level, steps[i]);
    }
    // The last step has no later step whose earlier state could test it, so its outcome is held
    // against the final state. With no steps at all, this compares the origin with that state.
    const std::string what = differenceOf(stateOf(level), final);
    if (!what.empty()) {
        result.same = false;
        // One past the last index, which tells a mismatch at the end from one found before a step.
        result.step = steps.size();
        result.what = what + " at the end";
    }
    return result;
}

} // namespace model
