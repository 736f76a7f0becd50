// The score arithmetic as the gameplay names it: the level model's (game/level/score.h).
#pragma once

#include "game/level/score.h"

namespace isles {

using model::kPointsPerPiece;
using model::kProgressScale;
using model::kStarCount;
using model::kStarThresholds;
using model::piecePoints;
using model::progressFor;
using model::starToEarn;

} // namespace isles
