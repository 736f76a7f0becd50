// Text for pictures: DejaVu faces loaded with FreeType and drawn through cairo-ft, with
// fixed hinting so the same text gives the same pixels on every build. The faces are
// opened once before drawing starts and may then be used from several threads.
#pragma once

#include "tools/assetgen/palette.h"

#include <cairo.h>
#include <string>

namespace assetgen {

enum class FontFace { SansBold, Sans, CondensedBold };

// Path of the font file behind a face (the build step depends on these files).
const char* fontFilePath(FontFace face);

// Opens every face (false, with a log line, when a font file is missing) and closes them
// again; drawing happens in between.
bool openFonts();
void closeFonts();

// Selects the face at a pixel size on the context; false when the font file is missing.
bool selectFont(cairo_t* cr, FontFace face, double size);

struct TextStyle {
    FontFace face = FontFace::SansBold;
    double size = 32;
    Rgba fill = colors::white;
    Rgba fillBottom = colors::white; // vertical gradient from fill to fillBottom
    Rgba outline = colors::ink;
    double outlineWidth = 0; // 0: no outline
    bool shadow = false;
};

struct TextExtent {
    double width = 0, height = 0, xBearing = 0, yBearing = 0, advance = 0;
};
TextExtent measureText(cairo_t* cr, const std::string& text, FontFace face, double size);

// Draws text centred on (cx, cy) (the middle of its ink box). When maxWidth is above
// zero the size shrinks until the text fits.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style,
              double maxWidth = 0);

} // namespace assetgen
