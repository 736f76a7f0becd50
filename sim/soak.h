// The soak: random legal swipes over the shipped levels, each level played from a fresh
// harness through the scenario runner's own commands, with the board's invariants
// checked after every settle. A break comes with the isles-sim script that replays it.
#pragma once

#include "sim/level_harness.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

struct SoakSwipe {
    int row, column;
    Direction direction;
};

// Every exchange of two neighbours on the visible board that the game accepts as a
// move: plain pieces that make a run, and (with `specials`) also level items that make
// one, a colour bomb with a plain piece or a special, or two specials side by side.
std::vector<SoakSwipe> legalSwipes(bool specials = false);

// Score reached and every target counter at zero.
bool levelWon();
// No piece moving, no step of the board pending on the gameplay layer (a hint's or a
// re-deal's wait does not count) and input on, or the level won, which keeps input
// off; a rocking hint does not count as moving.
bool boardStill();
// Still, and still again after the 0.32 s a match waits for gravity. `frames` (when
// given) grows by the frames run.
bool settleFully(LevelHarness& harness, double maxSeconds, long* frames = nullptr);

// The records, sprites and reservoir of a settled board; the first break found, or "".
std::string gridInvariantBreak(bool fullBoard);
// A settled board keeps no hole that a piece right above could fall into and no line
// of three that detection would clear; the first break found, or "".
std::string settledBoardBreak();

// Numbers of the level files "Level/N.json" the asset search paths find, ascending.
std::vector<int> shippedLevels();

struct SoakBreak {
    std::string what;   // the broken invariant, the seed, level and swipe
    std::string script; // isles-sim lines that replay it, ending with "dump"
};

struct SoakOptions {
    int swipes = 20000; // in all, shared out evenly over the seeds
    std::vector<std::uint32_t> seeds{11, 23, 37, 53};
    std::vector<int> levels; // empty: every shipped level
    // Extra check after every settle (tests); "" when the board is sound.
    std::function<std::string()> extraCheck;
    // A line per level start that ends a thousand swipes, and per seed, when set.
    std::ostream* progress = nullptr;
    // Called with each break as it is found (a long run shows them before its end).
    std::function<void(const SoakBreak&)> onBreak;
};

struct SoakReport {
    int swipes = 0;
    int settlesChecked = 0;
    int levelStarts = 0;
    int wins = 0;
    int moveBonuses = 0; // won levels that reached their move bonus
    int winPanels = 0;
    std::vector<SoakBreak> breaks;
};

SoakReport runSoak(const SoakOptions& options);

} // namespace sim
