// The board's cells and frame: the two checkerboard squares (the first is also the
// stencil of the board's hole, so it is fully opaque) and the fourteen frame pieces
// drawn around cell corners.
#pragma once

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr int kCellSize = 68;

Canvas tileCanvas(bool dark); // "tile.png" (light) and "tile2.png" (dark)

// Frame piece for a corner code 1..14: a 68 x 68 picture centred on the corner point.
// Its quadrants stand for the four cells around the corner: bit 1 the cell above-left,
// 2 above-right, 4 below-left, 8 below-right exists. The rounded border runs around
// the existing quadrants, on the outside, and leaves them clear.
Canvas framePieceCanvas(int code);

} // namespace assetgen
