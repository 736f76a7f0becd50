// The score font: digits, signs and letters drawn with an outline and a warm gradient,
// packed onto one page image and described in the AngelCode BMFont text format.
#pragma once

#include "tools/assetgen/canvas.h"

#include <string>

namespace assetgen {

struct BitmapFont {
    std::string fnt; // the .fnt text, its page named pageFile
    Canvas page{1, 1};
};

// Characters on the page: every printable ASCII character.
BitmapFont makeScoreFont(const std::string& pageFile);

} // namespace assetgen
