/*
 * Composes small pictures on fresh canvases and returns them by value. Target icons are chosen by
 * kind number and built mostly from the piece drawing functions, with later calls painting over
 * earlier ones. The ray and beam pictures are drawn directly with cairo gradients and paths, and
 * the beam adds glows for its head. Sizes are mostly fractions of the canvas, but some offsets and
 * line widths are fixed pixels.
 */
#include "tools/assetgen/icon_art.h"

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/piece_art.h"
#include "tools/assetgen/shapes.h"

#include <cmath>

namespace assetgen {

namespace {

// Draws the picture of a single special kind (1 row, 2 column, 3 T/L, 4 colour bomb).
void drawSpecialKind(cairo_t* cr, int special, int color, double cx, double cy, double size) {
    switch (special) {
    case 1:
        drawStriped(cr, color, true, cx, cy, size);
        break;
    case 2:
        drawStriped(cr, color, false, cx, cy, size);
        break;
    case 3:
        drawWrapped(cr, color, cx, cy, size);
        break;
    // Kind 4 arrives here, and its color argument is not used.
    default:
        drawColorBomb(cr, cx, cy, size);
        break;
    }
}

// s is the full length of both bars. They are wound the same way, so the default fill rule also
// fills the square where they cross.
void plusSign(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_rectangle(cr, cx - s * 0.5, cy - s * 0.16, s, s * 0.32);
    cairo_rectangle(cr, cx - s * 0.16, cy - s * 0.5, s * 0.32, s);
    setColor(cr, colors::white);
    cairo_fill_preserve(cr);
    setColor(cr, colors::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

// A kind outside 1 to 22 matches no branch and returns the canvas with nothing drawn on it.
Canvas targetIconCanvas(int kind) {
    const double s = kTargetIconSize, c = s / 2;
    Canvas canvas(kTargetIconSize, kTargetIconSize);
    cairo_t* cr = canvas.cr();
    if (kind >= 1 && kind <= 5) {
        drawPiece(cr, kind, c, c, s);
    } else if (kind >= 6 && kind <= 8) {
        drawItem(cr, kind, c, c, s);
    } else if (kind >= 9 && kind <= 12) {
        // Kinds 9 to 12 become special kinds 1 to 4. The colour runs 4, 3, 2 for kinds 9 to 11;
        // kind 12 works out to 4 again, but the colour bomb ignores it.
        drawSpecialKind(cr, kind - 8, 4 - (kind - 9) % 3, c, c, s);
    } else if (kind == 13) {
        // The piece is shrunk and moved to (28, 34) to leave room for the badge, which is drawn
        // second at (48, 18) and so lies on top.
        drawPiece(cr, 1, c - 4, c + 2, s * 0.82);
        drawCollectBadge(cr, c + 16, c - 14, s * 0.46);
    } else if (kind == 14) {
        drawStone(cr, 1, c, c, s);
    } else if (kind == 15) {
        drawPiece(cr, 4, c, c, s * 0.9);
        drawIceOver(cr, -1, c, c, s);
    } else if (kind == 16) {
        drawIceUnder(cr, 3, 2, 2, s - 4);
    } else if (kind >= 17 && kind <= 22) {
        // Two specials swapped together: the pair with a plus between them.
        static constexpr int pairs[6][2] = {{1, 2}, {3, 1}, {4, 1}, {3, 3}, {4, 3}, {4, 4}};
        // Kind 17 picks {1, 2}: a row special in colour 5 up and left at about (20, 23), then a
        // column special in colour 4 down and right at about (44, 41). At nearly 40 pixels each
        // they overlap, so the plus is drawn last.
        const int* p = pairs[kind - 17];
        drawSpecialKind(cr, p[0], 5, s * 0.32, s * 0.36, s * 0.62);
        drawSpecialKind(cr, p[1], 4, s * 0.68, s * 0.64, s * 0.62);
        plusSign(cr, c, c, s * 0.26);
    }
    return canvas;
}

Canvas rayFrame(int index) {
    constexpr int h = 48;
    Canvas c(kRayLength, h);
    cairo_t* cr = c.cr();
    // Soft core along the whole length.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.85, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.85, 0.95, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.85, 1, 0);
    cairo_set_source(cr, g);
    // The gradient covers all 48 rows but only rows 12 to 36 are painted, so the core starts at
    // half its peak opacity, 0.275 of 0.55, instead of fading to nothing.
    cairo_rectangle(cr, 0, h * 0.25, kRayLength, h * 0.5);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A zig-zag bolt that changes every frame.
    Rng rng(900 + std::uint64_t(index));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass copies the seeded generator, so both trace the same zig-zag: first a wide blue
        // halo, then a thin white core on top. Drawing from rng itself would give the second pass
        // a different path.
        Rng path = rng;
        cairo_move_to(cr, 0, h / 2.0);
        // 408 is 17 steps of 24, so there are 16 jittered points from 24 to 384. Both ends stay at
        // mid height, so the bolt meets the picture's edges at the same level in each frame.
        for (int x = 24; x < kRayLength; x += 24) {
            cairo_line_to(cr, x, h / 2.0 + path.range(-h * 0.32, h * 0.32));
        }
        cairo_line_to(cr, kRayLength, h / 2.0);
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0.45, 0.75, 1.0, 0.7);
            cairo_set_line_width(cr, 9);
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_set_line_width(cr, 3.5);
        }
        cairo_stroke(cr);
    }
    return c;
}

Canvas beamCanvas(int color) {
    constexpr int w = 120, h = 44;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Codes outside 1 to 8, including negative ones and 12, get a warm cream and are not passed to
    // pieceColor.
    const Rgba base = (color >= 1 && color <= 8) ? pieceColor(color) : Rgba{1, 0.95, 0.75, 1};
    // Tail fading to the right.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.25, base.r, base.g, base.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, 0);
    cairo_set_source(cr, g);
    // The tail starts at x 22, the centre of the head, and narrows from 30.8 high to 10.56 at the
    // right edge. The glows come after it, so they paint over its blunt left end.
    cairo_move_to(cr, h * 0.5, h * 0.15);
    cairo_line_to(cr, w, h * 0.38);
    cairo_line_to(cr, w, h * 0.62);
    cairo_line_to(cr, h * 0.5, h * 0.85);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    glow(cr, h * 0.5, h * 0.5, h * 0.5, withAlpha(lighter(base, 0.3), 0.95));
    glow(cr, h * 0.5, h * 0.5, h * 0.22, Rgba{1, 1, 1, 1});
    if (color == 12) {
        // The colour bomb's beam carries all five colours.
        for (int i = 0; i < 5; ++i) {
            setColor(cr, withAlpha(pieceColor(i + 1), 0.8));
            // Bars 10 wide at a pitch of 12 leave gaps of 2. They run from x 30.8 to 88.8, inside
            // the 120 wide canvas.
            cairo_rectangle(cr, h * 0.7 + i * 12, h * 0.40, 10, h * 0.2);
            cairo_fill(cr);
        }
    }
    return c;
}

} // namespace assetgen
