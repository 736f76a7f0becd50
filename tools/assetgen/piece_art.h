// The pictures of things on the board: the five pieces (each colour its own shape, so
// colour-blind players can tell them apart), the specials, level items, stones, both
// kinds of ice, chains, the collect badge and the ice-break and explosion frames.
// Drawing functions take a centre and a size so icons and tutorials reuse them.
#pragma once

#include "tools/assetgen/canvas.h"

#include <cairo.h>

namespace assetgen {

inline constexpr int kPieceSize = 72; // piece pictures; children sit at (36, 36)

// Colours 1 orange circle, 2 yellow star, 3 purple gem, 4 blue rounded square, 5 red heart.
void drawPiece(cairo_t* cr, int color, double cx, double cy, double size);
void drawStriped(cairo_t* cr, int color, bool horizontal, double cx, double cy, double size);
void drawWrapped(cairo_t* cr, int color, double cx, double cy, double size);
void drawColorBomb(cairo_t* cr, double cx, double cy, double size);
// Level items 6 cherries, 7 acorn, 8 golden coin.
void drawItem(cairo_t* cr, int item, double cx, double cy, double size);
// A stone with `hits` hits left: the number on it, and more cracks as it weakens.
void drawStone(cairo_t* cr, int hits, double cx, double cy, double size);
// Ice under the piece for cell codes 2..5 (code - 1 layers), filling a square cell.
void drawIceUnder(cairo_t* cr, int code, double x, double y, double size);
// Ice over the piece: code -1 frozen, -3 and below thicker blocks.
void drawIceOver(cairo_t* cr, int code, double cx, double cy, double size);
// Chains over the piece (code -2).
void drawChains(cairo_t* cr, double cx, double cy, double size);
void drawCollectBadge(cairo_t* cr, double cx, double cy, double size);

Canvas pieceCanvas(int color);                    // simple1..5
Canvas stripedCanvas(int color, bool horizontal); // row1..5 / column1..5
Canvas wrappedCanvas(int color);                  // tandl_1..5
Canvas colorBombCanvas();                         // 12.png
Canvas itemCanvas(int item);                      // special_6..8
Canvas stoneCanvas(int hits);                     // stone_1..29
Canvas iceUnderCanvas(int code);                  // ice_2..5
Canvas iceOverCanvas(int code);                   // ice-1, ice-2 (chains), ice-3..
Canvas collectCanvas();
Canvas iceBreakFrame(int index, int count); // frame `index` of the shatter
Canvas explosionFrame(int which);           // 0 ring, 1 star burst, 2 sparks

} // namespace assetgen
