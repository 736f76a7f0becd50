/*
 * Draws a small set of characters in an outlined, shaded style and lays them on one page with a
 * text description. makeScoreFont measures each character on a scratch canvas, draws it on a
 * canvas of its own, then lets packRects place them all. Only then is the page created, the glyphs
 * copied and the metrics written. If packing fails, the returned font has an empty description,
 * which callers test for.
 */
#include "tools/assetgen/bitmap_font.h"

#include "tools/assetgen/atlas.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/palette.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace assetgen {

namespace {

constexpr double kSize = 56;     // glyph size in pixels
// Strokes are centred on the letter's edge, so they are drawn 9 wide to leave 4.5 outside it.
constexpr double kOutline = 4.5; // outline half width
constexpr int kPad = 6;          // room for the outline and the shadow
// Each byte is used both as the character id and as a one-character UTF-8 string, so only ASCII
// works here.
constexpr std::string_view kGlyphs = " +-,.0123456789";

struct Glyph {
    int id = 0;
    // The 1 x 1 default marks a glyph with nothing to draw.
    Canvas picture{1, 1};
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

} // namespace

BitmapFont makeScoreFont(const std::string& pageFile) {
    Canvas probe(8, 8);
    // Used for measuring only, since a glyph's canvas cannot be sized before its extents are
    // known.
    cairo_t* pcr = probe.cr();
    selectFont(pcr, FontFace::SansBold, kSize);
    cairo_font_extents_t fe;
    cairo_font_extents(pcr, &fe);
    const int base = int(std::ceil(fe.ascent)) + kPad;
    const int lineHeight = int(std::ceil(fe.ascent + fe.descent)) + 2 * kPad;

    std::vector<Glyph> glyphs;
    for (const char ch : kGlyphs) {
        const int id = static_cast<unsigned char>(ch);
        const std::string text(1, ch);
        cairo_text_extents_t te;
        cairo_text_extents(pcr, text.c_str(), &te);
        Glyph g;
        g.id = id;
        // Adds 4.5 of the 9 pixels the outline puts on both sides, so digits sit close together.
        g.xadvance = int(std::lround(te.x_advance + kOutline));
        // It has an advance but no ink, so it keeps the 1 x 1 picture.
        if (te.width <= 0 || te.height <= 0) { // the space
            glyphs.push_back(std::move(g));
            continue;
        }
        // Bounds are rounded outwards before padding. A bearing of 2.3 and a width of 30.4 give x0
        // = 2 - 6 = -4 and w = 33 + 6 + 4 = 43.
        const int x0 = int(std::floor(te.x_bearing)) - kPad;
        const int y0 = int(std::floor(te.y_bearing)) - kPad;
        const int w = int(std::ceil(te.x_bearing + te.width)) + kPad - x0;
        const int h = int(std::ceil(te.y_bearing + te.height)) + kPad - y0;
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        selectFont(cr, FontFace::SansBold, kSize);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Shadow, outline, then a cream-to-gold fill.
        cairo_move_to(cr, -x0 + 1.5, -y0 + 2.5);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_set_line_width(cr, kOutline * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, -x0, -y0);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0.45, 0.12, 0.32, 1);
        cairo_set_line_width(cr, kOutline * 2);
        // The path is kept so the gradient can fill it afterwards and cover the inner half of the
        // stroke; the other order would thin the digits.
        cairo_stroke_preserve(cr);
        // Runs from the top of the ink to the baseline. Below that the last colour continues, as
        // in the comma's tail.
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, -y0 + te.y_bearing, 0, -y0);
        cairo_pattern_add_color_stop_rgba(grad, 0, 1, 1, 0.92, 1);
        cairo_pattern_add_color_stop_rgba(grad, 1, 1, 0.76, 0.22, 1);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        cairo_pattern_destroy(grad);
        g.picture = std::move(c);
        g.xoffset = x0;
        // y0 is measured from the baseline and base from the top of the line: with base 60 and y0
        // -47, the picture starts 13 pixels down.
        g.yoffset = base + y0;
        glyphs.push_back(std::move(g));
    }

    std::vector<PackSize> sizes;
    for (const Glyph& g : glyphs) {
        sizes.push_back({g.picture.width(), g.picture.height()});
    }
    BitmapFont out;
    const auto packed = packRects(sizes, 1024, 1);
    if (!packed) {
        return out;
    }
    out.page = Canvas(packed->width, packed->height);
    std::string text = "info face=\"Sweet Isles Score\" size=" + std::to_string(int(kSize)) +
                       " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                       "padding=0,0,0,0 spacing=1,1 outline=0\n";
    text += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
            " scaleW=" + std::to_string(packed->width) +
            " scaleH=" + std::to_string(packed->height) + " pages=1 packed=0\n";
    text += "page id=0 file=\"" + pageFile + "\"\n";
    text += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const PackPlacement& at = packed->placements[i];
        // A drawn glyph measures at least 2 * kPad = 12 each way, so it cannot be mistaken for the
        // marker. The marker still takes a place in the packing but is written with zero size.
        const bool empty = g.picture.width() <= 1 && g.picture.height() <= 1;
        if (!empty) {
            out.page.blit(g.picture, at.x, at.y);
        }
        text += "char id=" + std::to_string(g.id) + " x=" + std::to_string(empty ? 0 : at.x) +
                " y=" + std::to_string(empty ? 0 : at.y) +
                " width=" + std::to_string(empty ? 0 : g.picture.width()) +
                " height=" + std::to_string(empty ? 0 : g.picture.height()) +
                " xoffset=" + std::to_string(g.xoffset) + " yoffset=" + std::to_string(g.yoffset) +
                " xadvance=" + std::to_string(g.xadvance) + " page=0 chnl=15\n";
    }
    out.fnt = text;
    return out;
}

} // namespace assetgen
