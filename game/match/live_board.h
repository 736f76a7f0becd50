// The board of the level being played, for code that holds no level of its own (the
// scene's static helpers, the runner, the bot's watch on a game).
#pragma once

#include "game/level/rules.h"

namespace model {

// A copy of the board of the level being played (no level: a board of gaps).
Board liveBoard();

} // namespace model
