// The soak's board checks, which the gameplay tests use too: the legal swipes of the
// board on screen, whether the level is won or the board still, settling fully, the
// invariants of a settled board and the shipped level numbers. They need no menus.
#pragma once

#include "sim/level_harness.h"

#include <functional>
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

// Runs frames until `done` holds, at most `seconds`; counts them into `frames`.
bool runFor(LevelHarness& harness, double seconds, long& frames, const std::function<bool()>& done);

} // namespace sim
