// Small pictures that stand for things: the 22 target icons, the colour-bomb ray frames
// and the row/column beams of the line eliminators.
#pragma once

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr int kTargetIconSize = 64;
inline constexpr int kRayLength = 408; // the game scales the ray by distance / 408

// Kinds: 1-5 pieces, 6-8 items, 9 row eliminator, 10 column eliminator, 11 T/L bomb,
// 12 colour bomb, 13 collect badge, 14 stone, 15 frozen piece, 16 under-ice, 17-22 the
// six special combinations.
Canvas targetIconCanvas(int kind);
// Frame `index` of the colour-bomb ray, a flickering bolt 408 points long.
Canvas rayFrame(int index);
// Beam of a line eliminator of piece code `color` (-2 .. 12); head on the left.
Canvas beamCanvas(int color);

} // namespace assetgen
