// A level played on the model alone, with no scene and no clock: a swap and everything
// it sets off resolved at once (the rays land as soon as they are sent, every cascade is
// cleared, the board falls and refills), the check a still board gets (the move bonus
// and the win, the loss, a re-deal), and whole games. The bot plays and looks ahead with
// it; the scene resolves the same rules over time.
#pragma once

#include "game/level/level.h"

#include <cstdint>

namespace model {

enum class Outcome : std::uint8_t { Playing, Won, Lost };

// Plays the swap of `a` with its neighbour `b` and resolves the board. False (and
// nothing changes) when the swap is not one the player may make.
// With `refill` false the reservoir is not refilled: a look-ahead that plays with the
// pieces already waiting there draws nothing random.
bool playSwap(Level& level, Pos a, Pos b, EventSink& sink, bool refill = true);

// Clears, falls and refills until the board is still. At most `maxPasses` passes (a
// board that cascades for ever is cut off there).
void settle(Level& level, EventSink& sink, int maxPasses = 200, bool refill = true);

// The check of a still board: won with moves left or out of moves, the move bonus runs
// and the level is won; out of moves, it is lost; with moves left but no swap to make,
// the board is dealt anew (lost when no deal has a swap).
Outcome checkEnd(Level& level, EventSink& sink);

// The move bonus: each move left (and one more) turns a random plain piece into a row,
// column or T/L special, then every special on the board fires, one at a time, the board
// settling after each.
void moveBonus(Level& level, EventSink& sink);

// Stars earned so far (0..3).
int starsOf(const Level& level);

} // namespace model
