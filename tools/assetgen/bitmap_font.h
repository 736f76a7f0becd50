// The score font: digits and signs drawn with an outline and a warm gradient, packed onto
// one page image and described in the AngelCode BMFont text format.
#pragma once

#include "tools/assetgen/canvas.h"

#include <string>

namespace assetgen {

struct BitmapFont {
    std::string fnt; // the .fnt text, its page named pageFile
    Canvas page{1, 1};
};

// Characters on the page: what a number prints, with its separators, the space and the
// plus sign (every label in this font shows a score, a count or a target). A page of
// every printable character cost four times the memory for glyphs nothing draws.
BitmapFont makeScoreFont(const std::string& pageFile);

} // namespace assetgen
