// The plain board read from the level being played: each cell's colour, special kind,
// cell code, stone and whether its piece is drawn, taken from GameScene's grids so the
// board rules can reason about it without the engine.
#pragma once

#include "game/level/rules.h"

namespace model {

// A missing piece record reads as "no piece", a missing cell record as a gap.
Board liveBoard();

} // namespace model
