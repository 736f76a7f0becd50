// The journal of a play: every operation its driver (the scene, or the model's own play)
// asked of the level, with the arguments and the level's state just before it. Replayed
// on the level as it was when the journal began, each step must find the state the play
// found: the play changes the level only through its operations, the rules are the
// level's alone, and the timing of the scene shows only in the order of the steps.
#pragma once

#include "game/level/board.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {

class Level;
struct TargetSlot;

enum class Operation : std::uint8_t {
    Hit,
    HitAndFire,
    Fire,
    ResolveStep,
    ClearMatches,
    MakeMatchSpecial,
    GiveSpecial,
    RayLands,
    ClearRow,
    ClearColumn,
    ExplodeSquare,
    FireColourBomb,
    BookCombination,
    CombineColourBomb,
    CombineTwoTL,
    CombineTwoLines,
    RefillReservoir,
    Fall,
    Redeal,
    DrawMoveBonus,
    Book,
    PlaceItem,
    CollectItems,
    ScorePiece,
    SelectSwap,
    BeginMatchSwap,
    Exchange,
    SpendMove,
    AddMoves,
    BeginMoveBonus,
    Seed,
};

const char* nameOf(Operation op);

// One operation asked of the level and its arguments (what each means is the
// operation's own: cells `a` and `b`, numbers `x` and `y`).
struct Step {
    Operation op = Operation::Hit;
    Pos a;
    Pos b;
    int x = 0;
    int y = 0;
};

// What a play can change in a level and the rules read: the board, the counters, the
// swap being resolved and the move bonus. The hint a search found is the view's aid
// and is left out.
struct LevelState {
    Board board{};
    int moves = 0;
    int targetScore = 0;
    int score = 0;
    std::array<int, 3> targetKinds{};
    std::array<int, 3> targetsLeft{};
    std::array<bool, 3> starPending{};
    bool swapMade = false;
    Pos swapTo;
    Pos swapFrom;
    int bombColour = 0;
    bool moveBonusActive = false;
    bool collectDue = false;
    friend bool operator==(const LevelState&, const LevelState&) = default;
};

LevelState stateOf(const Level& level);

// The first thing two states differ in, in words ("cell (3,4) colour 2, not 5"); empty
// when they are the same.
std::string differenceOf(const LevelState& got, const LevelState& expected);

class Journal {
public:
    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // The level as the journal began (a copy, drawing from a copy of its own source).
    bool started() const { return origin_ != nullptr; }
    const Level& origin() const { return *origin_; }
    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<LevelState>& before() const { return before_; }

private:
    friend class Level;
    std::unique_ptr<Level> origin_;
    std::vector<Step> steps_;
    std::vector<LevelState> before_;
};

// Asks `level` for the operation of `step` (its events go nowhere).
void apply(Level& level, const Step& step);

// How a replay went: every step found the state the play found, or the first that did
// not (`step` its index, `what` the difference, with the step before it named).
struct ReplayResult {
    bool same = true;
    std::size_t step = 0;
    std::string what;
};

// Asked before each swap the play selected, with the level as the replay has it: an
// empty answer when the swap is the one expected there, else why not.
using SwapCheck = std::function<std::string(const Level& level, const Step& swap)>;

// Replays the journal on a copy of its origin, comparing the state before each step and,
// at the end, with `final` (the state the play ended in); `check` is asked at every
// selected swap.
ReplayResult replay(const Journal& journal, const LevelState& final, const SwapCheck& check = {});

} // namespace model
