/*
 * Paints what stands on or covers a board cell: pieces, specials, items, stones, ice and chains,
 * along with the frames of the ice and explosion effects. The draw functions work on a context
 * owned by the caller, with their measures mainly given as fractions of size so that the art
 * scales. The Canvas functions put that art on a canvas of its own, many of them through centred.
 * pieceShapePath adds an outline without painting it, so the same shape can be filled or used as a
 * clip. Paint order matters throughout, since later layers cover earlier ones.
 */
#include "tools/assetgen/piece_art.h"

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/shapes.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// The outline of a piece's shape, centred, fitting a box of `size`.
void pieceShapePath(cairo_t* cr, int color, double cx, double cy, double size) {
    // Adds to the current path and paints nothing; the caller fills it or clips to it. Colours
    // outside 1 to 4 get the heart, so 5 has no case of its own.
    switch (color) {
    case 1:
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, size * 0.42, 0, 2 * kPi);
        break;
    case 2:
        starPath(cr, cx, cy + size * 0.03, size * 0.49, size * 0.25, 5);
        break;
    case 3:
        gemPath(cr, cx, cy + size * 0.02, size * 0.88);
        break;
    case 4:
        roundedRect(cr, cx - size * 0.37, cy - size * 0.37, size * 0.74, size * 0.74, size * 0.16);
        break;
    default:
        heartPath(cr, cx, cy + size * 0.02, size * 0.86);
        break;
    }
}

void gemFacets(cairo_t* cr, double cx, double cy, double size) {
    // This is half of the 0.88 that pieceShapePath hands to gemPath, which keeps the facet lines
    // in step with the gem. If one changes, the other must follow.
    const double s = size * 0.44;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, size * 0.02);
    cairo_move_to(cr, cx - s * 0.98, cy - s * 0.23);
    cairo_line_to(cr, cx + s * 0.98, cy - s * 0.23);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.83);
    cairo_line_to(cr, cx - s * 0.45, cy - s * 0.23);
    cairo_line_to(cr, cx, cy + s * 0.97);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.23);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.83);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void softShadow(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy + size * 0.40);
    // The gradient and circle are made at radius 1 and stretched into a flat ellipse; for size 64
    // it reaches about 21.8 sideways and 4.5 up and down. The scale must be set before the pattern
    // becomes the source, or the fade would not be stretched with it.
    cairo_scale(cr, size * 0.34, size * 0.07);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.30);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void arrowHead(cairo_t* cr, double x, double y, double dx, double dy, double s) {
    // A small white triangle pointing along (dx, dy).
    const double px = -dy, py = dx;
    // (dx, dy) is expected to have length 1 and (px, py) is the same vector turned by a quarter.
    // For (1, 0) the tip is at x + s and the other corners lie 0.8 s above and below (x, y). The
    // triangle is only added to the path, so the caller can paint several at once.
    cairo_move_to(cr, x + dx * s, y + dy * s);
    cairo_line_to(cr, x + px * s * 0.8, y + py * s * 0.8);
    cairo_line_to(cr, x - px * s * 0.8, y - py * s * 0.8);
    cairo_close_path(cr);
}

// The canvas side is size cut down to a whole number, while draw still gets the uncut size and its
// half as the centre. draw runs before this returns, so the lambdas below may capture their
// arguments by reference.
Canvas centred(double size, auto&& draw) {
    Canvas c(static_cast<int>(size), static_cast<int>(size));
    draw(c.cr(), size / 2, size / 2, size);
    return c;
}

} // namespace

void drawPiece(cairo_t* cr, int color, double cx, double cy, double size) {
    softShadow(cr, cx, cy, size);
    pieceShapePath(cr, color, cx, cy, size);
    // The last value is kept from falling below 1 for small pieces: size 20 would give 0.7 and is
    // raised to 1, while size 64 gives 2.24.
    fillCandy(cr, pieceColor(color), cx, cy, size * 0.45, std::fmax(1.0, size * 0.035));
    if (color == 3) {
        gemFacets(cr, cx, cy, size);
    }
}

void drawStriped(cairo_t* cr, int color, bool horizontal, double cx, double cy, double size) {
    drawPiece(cr, color, cx, cy, size);
    cairo_save(cr);
    pieceShapePath(cr, color, cx, cy, size);
    // The fill in drawPiece does not leave a shape to rely on, so the outline is built again for
    // the clip. The bars below are twice as long as the piece and the clip trims them to its edge.
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.88);
    for (int i = -1; i <= 1; ++i) {
        const double offset = i * size * 0.22;
        if (horizontal) {
            cairo_rectangle(cr, cx - size, cy + offset - size * 0.05, size * 2, size * 0.10);
        } else {
            cairo_rectangle(cr, cx + offset - size * 0.05, cy - size, size * 0.10, size * 2);
        }
    }
    cairo_fill(cr);
    // The clip has to go before the arrow tips are drawn, as they sit at and beyond the edge of
    // the shape.
    cairo_restore(cr);
    // Arrow tips at both ends say which way the special clears.
    cairo_save(cr);
    const double s = size * 0.12, reach = size * 0.44;
    if (horizontal) {
        arrowHead(cr, cx - reach, cy, -1, 0, s);
        arrowHead(cr, cx + reach, cy, 1, 0, s);
    } else {
        arrowHead(cr, cx, cy - reach, 0, -1, s);
        arrowHead(cr, cx, cy + reach, 0, 1, s);
    }
    setColor(cr, colors::white);
    // The path is kept after the fill so that both tips get their dark outline from a single
    // stroke.
    cairo_fill_preserve(cr);
    setColor(cr, darker(pieceColor(color), 0.5));
    cairo_set_line_width(cr, std::fmax(1.0, size * 0.025));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawWrapped(cairo_t* cr, int color, double cx, double cy, double size) {
    const Rgba base = pieceColor(color);
    cairo_save(cr);
    glow(cr, cx, cy, size * 0.5, withAlpha(lighter(base, 0.5), 0.9));
    // Wrapper twists left and right.
    for (int side = -1; side <= 1; side += 2) {
        // side is -1 and then 1, mirroring one triangle. Its point at 0.30 lies inside the box
        // drawn next, which reaches 0.34, so the box hides the join.
        cairo_move_to(cr, cx + side * size * 0.30, cy);
        cairo_line_to(cr, cx + side * size * 0.49, cy - size * 0.20);
        cairo_line_to(cr, cx + side * size * 0.49, cy + size * 0.20);
        cairo_close_path(cr);
        fillCandy(cr, lighter(base, 0.2), cx + side * size * 0.4, cy, size * 0.15, size * 0.03);
    }
    // The wrapper: a rounded box with white dots.
    roundedRect(cr, cx - size * 0.34, cy - size * 0.34, size * 0.68, size * 0.68, size * 0.14);
    fillCandy(cr, lighter(base, 0.25), cx, cy, size * 0.40, size * 0.035);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    for (int i = 0; i < 8; ++i) {
        // The extra half step of 22.5 degrees keeps the dots off the straight axes, in pairs near
        // the corners of the wrapper.
        const double a = i * kPi / 4 + kPi / 8;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * size * 0.26, cy + std::sin(a) * size * 0.26, size * 0.035,
                  0, 2 * kPi);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn last and at half size, so the piece sits inside the ring of dots and its colour and
    // shape still tell what is wrapped.
    drawPiece(cr, color, cx, cy, size * 0.50);
}

void drawColorBomb(cairo_t* cr, double cx, double cy, double size) {
    softShadow(cr, cx, cy, size);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, size * 0.43, 0, 2 * kPi);
    fillCandy(cr, pieceColor(12), cx, cy, size * 0.45, size * 0.035);
    // Rainbow sprinkles in all five piece colours.
    Rng rng(1212);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 0.055);
    for (int i = 0; i < 22; ++i) {
        // The square root spreads the sprinkles evenly over the disc; a plain random radius would
        // crowd them in the middle. The farthest reach is 0.33 plus 0.04 for half the length and
        // about 0.03 for the round cap, which stays inside the body of 0.43.
        const double a = rng.range(0, 2 * kPi), r = std::sqrt(rng.uniform()) * size * 0.33;
        const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        const double t = rng.range(0, kPi);
        // Walks through colours 1 to 5 in turn, so with 22 sprinkles colours 1 and 2 appear five
        // times and the others four.
        setColor(cr, lighter(pieceColor(1 + i % 5), 0.15));
        cairo_move_to(cr, x - std::cos(t) * size * 0.04, y - std::sin(t) * size * 0.04);
        cairo_line_to(cr, x + std::cos(t) * size * 0.04, y + std::sin(t) * size * 0.04);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // A second gloss so the sprinkles sit under the shine.
    glow(cr, cx - size * 0.14, cy - size * 0.18, size * 0.16, Rgba{1, 1, 1, 0.55});
}

// Items 6 and 7 have their own art and any other number falls through to the coin, tinted with
// pieceColor(item). The outer save and restore keep the caps, widths and colours set here away
// from the caller.
void drawItem(cairo_t* cr, int item, double cx, double cy, double size) {
    softShadow(cr, cx, cy, size);
    cairo_save(cr);
    const Rgba base = pieceColor(item);
    if (item == 6) {
        // Two cherries on a forked stem.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, size * 0.05);
        setColor(cr, Rgba{0.25, 0.55, 0.15, 1});
        // Both stems run to the same fork at (0.06, -0.40) and are stroked before the fruit. Their
        // feet lie just inside the cherries, which cover the ends.
        cairo_move_to(cr, cx - size * 0.18, cy + size * 0.08);
        cairo_curve_to(cr, cx - size * 0.12, cy - size * 0.15, cx, cy - size * 0.30,
                       cx + size * 0.06, cy - size * 0.40);
        cairo_move_to(cr, cx + size * 0.20, cy + size * 0.05);
        cairo_curve_to(cr, cx + size * 0.18, cy - size * 0.15, cx + size * 0.10, cy - size * 0.30,
                       cx + size * 0.06, cy - size * 0.40);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + size * 0.06, cy - size * 0.40);
        cairo_curve_to(cr, cx + size * 0.22, cy - size * 0.48, cx + size * 0.36, cy - size * 0.38,
                       cx + size * 0.38, cy - size * 0.30);
        cairo_curve_to(cr, cx + size * 0.24, cy - size * 0.28, cx + size * 0.12, cy - size * 0.32,
                       cx + size * 0.06, cy - size * 0.40);
        setColor(cr, colors::green);
        cairo_fill(cr);
        for (int k = 0; k < 2; ++k) {
            const double x = cx + (k == 0 ? -size * 0.18 : size * 0.20);
            const double y = cy + size * (k == 0 ? 0.20 : 0.17);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, size * 0.20, 0, 2 * kPi);
            fillCandy(cr, base, x, y, size * 0.22, size * 0.03);
        }
    } else if (item == 7) {
        // An acorn: nut below, textured cap above, a little stalk.
        cairo_save(cr);
        // The unit circle becomes an oval under this scale. The restore comes before fillCandy
        // because a finished path survives it, while the colouring and outline would otherwise be
        // stretched too.
        cairo_translate(cr, cx, cy + size * 0.10);
        cairo_scale(cr, size * 0.30, size * 0.33);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        fillCandy(cr, Rgba{0.80, 0.52, 0.25, 1}, cx, cy + size * 0.1, size * 0.32, size * 0.03);
        cairo_save(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy - size * 0.08, size * 0.36, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillCandy(cr, base, cx, cy - size * 0.18, size * 0.36, size * 0.03);
        // The cap outline is built a second time as a clip, so the crossing lines stay on the cap.
        // The inner save ends right after them, otherwise the stalk would be clipped as well.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy - size * 0.08, size * 0.36, kPi, 2 * kPi);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.08, 0.45);
        cairo_set_line_width(cr, size * 0.02);
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(cr, cx + i * size * 0.09 - size * 0.2, cy - size * 0.5);
            cairo_line_to(cr, cx + i * size * 0.09 + size * 0.2, cy);
            cairo_move_to(cr, cx + i * size * 0.09 + size * 0.2, cy - size * 0.5);
            cairo_line_to(cr, cx + i * size * 0.09 - size * 0.2, cy);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, size * 0.06);
        setColor(cr, darker(base, 0.4));
        cairo_move_to(cr, cx, cy - size * 0.30);
        cairo_line_to(cr, cx + size * 0.05, cy - size * 0.44);
        cairo_stroke(cr);
    } else {
        // A golden coin with a star.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, size * 0.42, 0, 2 * kPi);
        fillCandy(cr, base, cx, cy, size * 0.45, size * 0.04);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, size * 0.32, 0, 2 * kPi);
        setColor(cr, darker(base, 0.25));
        cairo_set_line_width(cr, size * 0.03);
        cairo_stroke(cr);
        starPath(cr, cx, cy + size * 0.02, size * 0.22, size * 0.10, 5);
        setColor(cr, lighter(base, 0.6));
        // Keeps the star path so that the darker edge can be stroked over the same shape.
        cairo_fill_preserve(cr);
        setColor(cr, darker(base, 0.35));
        cairo_set_line_width(cr, size * 0.02);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void drawStone(cairo_t* cr, int hits, double cx, double cy, double size) {
    softShadow(cr, cx, cy, size);
    // The same lumpy outline for every stone.
    Rng shape(77);
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * kPi / 10;
        // Ten corners at slightly different distances give the lumps; the largest, 0.47, stays
        // within the half size.
        const double r = size * shape.range(0.40, 0.47);
        const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.95;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_save(cr);
    // Copied before fillCandy uses the path, because the same outline is needed again as the clip
    // for the cracks. cairo_copy_path hands over ownership, so cairo_path_destroy below must stay
    // paired with it.
    cairo_path_t* outline = cairo_copy_path(cr);
    // Sturdier stones are darker.
    const double shade = std::fmin(1.0, (hits - 1) / 12.0);
    // The shade grows from 0 at one hit to 1 at 13 and stays there, so a stone with 7 hits is
    // darkened by 0.175 and the sturdiest by 0.35.
    fillCandy(cr, darker(colors::stone, 0.35 * shade), cx, cy, size * 0.46, size * 0.04);
    // Cracks appear as the stone weakens: none at 5 or more hits left, four at one.
    const int cracks = hits >= 5 ? 0 : 5 - hits;
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    // The seed depends on hits, so the cracks change their course as the stone weakens, while a
    // given count is drawn the same way each time.
    Rng crackRng(500 + std::uint64_t(hits));
    cairo_set_source_rgba(cr, 0.15, 0.13, 0.16, 0.85);
    cairo_set_line_width(cr, std::fmax(1.0, size * 0.03));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < cracks; ++i) {
        // The cracks begin about a quarter turn apart with a little play, which keeps up to four
        // of them from bunching on one side.
        double a = i * kPi / 2 + crackRng.range(-0.4, 0.4);
        double x = cx + std::cos(a) * size * 0.5, y = cy + std::sin(a) * size * 0.5;
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k) {
            // The crack starts outside the outline at 0.5 and steps inwards to 0.39, 0.28, 0.17
            // and 0.06 of the size, turning a little each time. It stops short of the centre, and
            // the clip removes the part beyond the edge.
            const double t = 0.5 - (k + 1) * 0.11;
            a += crackRng.range(-0.5, 0.5);
            x = cx + std::cos(a) * size * t;
            y = cy + std::sin(a) * size * t;
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_path_destroy(outline);
    cairo_restore(cr);
    TextStyle st;
    // From 10 hits on the number has two digits and gets a smaller size. It is drawn after the
    // restore, so the clip to the stone no longer cuts it.
    st.size = size * (hits >= 10 ? 0.40 : 0.48);
    st.fill = colors::white;
    st.fillBottom = Rgba{0.85, 0.88, 0.95, 1};
    st.outline = Rgba{0.18, 0.16, 0.20, 1};
    st.outlineWidth = std::fmax(1.0, size * 0.04);
    drawText(cr, std::to_string(hits), cx, cy + size * 0.02, st);
}

namespace {

// A round badge with the number of layers left, so that one look tells 1 from 4.
void drawLayerCount(cairo_t* cr, int layers, double cx, double cy, double radius, Rgba ink) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.97);
    cairo_fill_preserve(cr);
    setColor(cr, ink);
    cairo_set_line_width(cr, radius * 0.18);
    cairo_stroke(cr);
    TextStyle st;
    st.size = radius * 1.5;
    // Both ends of the text gradient get the same ink, which makes the digit flat and ties it to
    // the ring around it.
    st.fill = ink;
    st.fillBottom = ink;
    st.outlineWidth = 0;
    drawText(cr, std::to_string(layers), cx, cy + radius * 0.05, st);
}

} // namespace

// Takes codes 2 to 5, one more than the number of layers, and (x, y) is the top left corner of the
// tile, unlike the centre used by the other draw functions.
void drawIceUnder(cairo_t* cr, int code, double x, double y, double size) {
    const int layers = code - 1; // 1..4
    cairo_save(cr);
    const double pad = size * 0.03;
    roundedRect(cr, x + pad, y + pad, size - 2 * pad, size - 2 * pad, size * 0.12);
    // Each layer a clearly deeper blue: pale frost for one, deep ice for four.
    const double depth = (layers - 1) / 3.0;
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + size, y + size);
    // Opacity climbs from 0.60 for one layer to 0.90 for three. Four layers give 1.05, which cairo
    // limits to 1, so the deepest ice is fully opaque.
    const double a = 0.45 + 0.15 * layers;
    cairo_pattern_add_color_stop_rgba(g, 0, 0.88 - 0.45 * depth, 0.97 - 0.30 * depth, 1.0, a);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55 - 0.40 * depth, 0.80 - 0.40 * depth,
                                      0.98 - 0.15 * depth, a + 0.05);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    // The rim thickens with the layers as well: 3, 4.5, 6 and 7.5. These widths are fixed and do
    // not scale with size.
    cairo_set_line_width(cr, 1.5 + 1.5 * layers);
    cairo_stroke(cr);
    // Frost streaks, one more with each layer.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, size * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < layers; ++i) {
        // The streaks run side by side across the upper left corner, at 0.20, 0.38, 0.56 and 0.74
        // of the tile, so each added one is longer than the last.
        const double t = 0.2 + 0.18 * i;
        cairo_move_to(cr, x + size * t, y + size * 0.15);
        cairo_line_to(cr, x + size * 0.15, y + size * t);
    }
    cairo_stroke(cr);
    // The count in the lower-right corner, clear of the piece standing on the ice.
    drawLayerCount(cr, layers, x + size * 0.84, y + size * 0.84, size * 0.14,
                   Rgba{0.10, 0.30 - 0.15 * depth, 0.60, 1});
    cairo_restore(cr);
}

void drawIceOver(cairo_t* cr, int code, double cx, double cy, double size) {
    const double half = size * 0.46;
    cairo_save(cr);
    // Codes above -3 get the frozen block and return early, so that branch needs its own
    // cairo_restore to match the save above. Codes from -3 down continue to the layered frosting.
    if (code > -3) {
        // Frozen: one clear block of ice with a snowflake, the piece plain to see in it.
        roundedRect(cr, cx - half, cy - half, half * 2, half * 2, size * 0.14);
        cairo_pattern_t* g =
            cairo_pattern_create_linear(cx - half, cy - half, cx + half, cy + half);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.92, 0.98, 1.0, 0.55);
        // The middle stop is the most transparent one, where the piece lies; the corners are
        // denser and make the block readable.
        cairo_pattern_add_color_stop_rgba(g, 0.5, 0.65, 0.87, 1.0, 0.38);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.40, 0.70, 0.95, 0.58);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, size * 0.05);
        cairo_move_to(cr, cx - half * 0.65, cy - half * 0.25);
        cairo_line_to(cr, cx - half * 0.25, cy - half * 0.65);
        cairo_stroke(cr);
        // The snowflake in the upper-right corner.
        const double fx = cx + half * 0.62, fy = cy - half * 0.62, r = size * 0.11;
        cairo_set_line_width(cr, size * 0.035);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        // Three lines through one point, 60 degrees apart, make the six arms.
        for (int i = 0; i < 3; ++i) {
            const double t = kPi / 3 * i;
            cairo_move_to(cr, fx - r * std::cos(t), fy - r * std::sin(t));
            cairo_line_to(cr, fx + r * std::cos(t), fy + r * std::sin(t));
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    // Layered: bands of sugar frosting over the piece, a band per layer and the count
    // in the corner; a different stuff from the frozen block, so the two never mix up.
    const int layers = -code - 1; // -3: 2, -4: 3, -5: 4
    roundedRect(cr, cx - half, cy - half, half * 2, half * 2, size * 0.14);
    cairo_set_source_rgba(cr, 0.96, 0.78, 0.92, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.62, 0.25, 0.52, 1);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    // Dividing by layers + 1 spaces the wavy lines evenly and keeps them off the top and bottom
    // edges. For code -3 there are two lines, at one and two thirds of the height.
    const double band = half * 2 / (layers + 1);
    cairo_set_line_width(cr, size * 0.04);
    for (int i = 1; i <= layers; ++i) {
        const double by = cy - half + band * i;
        cairo_move_to(cr, cx - half + 2, by);
        // A wavy line, as frosting runs.
        for (int k = 1; k <= 6; ++k) {
            const double bx = cx - half + 2 + (half * 2 - 4) * k / 6.0;
            // Odd steps dip by 2.5 and even ones rise by 2.5. This is a fixed amount, so the waves
            // look flatter on a larger piece.
            cairo_line_to(cr, bx, by + ((k % 2) ? 2.5 : -2.5));
        }
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke(cr);
    drawLayerCount(cr, layers, cx + half * 0.66, cy + half * 0.66, size * 0.15,
                   Rgba{0.55, 0.18, 0.45, 1});
    cairo_restore(cr);
}

void drawChains(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    const int links = 7;
    for (int diag = 0; diag < 2; ++diag) {
        const double dir = diag == 0 ? 1 : -1;
        for (int i = 0; i < links; ++i) {
            // Runs from -0.5 at the first link to 0.5 at the last, with the middle one at 0, so
            // the chain is centred on the cell. Multiplied by 0.86 it ends 0.43 of the size from
            // the centre on both axes.
            const double t = (i - (links - 1) / 2.0) / (links - 1);
            const double x = cx + t * size * 0.86, y = cy + dir * t * size * 0.86;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The first term turns the link along its diagonal and the second gives every other
            // link a further quarter turn, so that long and short sides alternate as in a chain.
            cairo_rotate(cr, dir * kPi / 4 + (i % 2 ? kPi / 2 : 0));
            cairo_scale(cr, size * 0.10, size * 0.065);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            // Undoes the scale while the oval path stays, so the strokes below have the same width
            // all round.
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.20, 0.20, 0.24, 1);
            cairo_set_line_width(cr, size * 0.06);
            // The dark stroke is nearly twice as wide as the light one laid over the same path,
            // which leaves a thin dark rim on both sides of the metal.
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 0.80, 0.82, 0.86, 1);
            cairo_set_line_width(cr, size * 0.032);
            cairo_stroke(cr);
        }
    }
    // A padlock where the chains cross.
    roundedRect(cr, cx - size * 0.13, cy - size * 0.04, size * 0.26, size * 0.21, size * 0.04);
    fillCandy(cr, colors::gold, cx, cy + size * 0.05, size * 0.16, size * 0.025);
    cairo_new_sub_path(cr);
    // From pi to 2 pi is the upper half circle, as rows grow downwards. Its ends rest on the top
    // edge of the body, at 0.04 above the centre.
    cairo_arc(cr, cx, cy - size * 0.04, size * 0.085, kPi, 2 * kPi);
    cairo_set_source_rgba(cr, 0.35, 0.35, 0.4, 1);
    cairo_set_line_width(cr, size * 0.04);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy + size * 0.05, size * 0.03, 0, 2 * kPi);
    setColor(cr, colors::ink);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawCollectBadge(cairo_t* cr, double cx, double cy, double size) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, size * 0.44, 0, 2 * kPi);
    fillCandy(cr, Rgba{0.20, 0.75, 0.35, 1}, cx, cy, size * 0.45, size * 0.06);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.13);
    setColor(cr, colors::white);
    // One line in two strokes, short down and long up, so the round join closes the corner of the
    // tick.
    cairo_move_to(cr, cx - size * 0.20, cy);
    cairo_line_to(cr, cx - size * 0.05, cy + size * 0.16);
    cairo_line_to(cr, cx + size * 0.22, cy - size * 0.16);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Canvas pieceCanvas(int color) {
    return centred(kPieceSize, [&](cairo_t* cr, double x, double y, double s) {
        drawPiece(cr, color, x, y, s);
    });
}

Canvas stripedCanvas(int color, bool horizontal) {
    return centred(kPieceSize, [&](cairo_t* cr, double x, double y, double s) {
        drawStriped(cr, color, horizontal, x, y, s);
    });
}

Canvas wrappedCanvas(int color) {
    return centred(kPieceSize, [&](cairo_t* cr, double x, double y, double s) {
        drawWrapped(cr, color, x, y, s);
    });
}

Canvas colorBombCanvas() {
    return centred(kPieceSize,
                   [&](cairo_t* cr, double x, double y, double s) { drawColorBomb(cr, x, y, s); });
}

Canvas itemCanvas(int item) {
    return centred(kPieceSize,
                   [&](cairo_t* cr, double x, double y, double s) { drawItem(cr, item, x, y, s); });
}

Canvas stoneCanvas(int hits) {
    return centred(kPieceSize, [&](cairo_t* cr, double x, double y, double s) {
        drawStone(cr, hits, x, y, s);
    });
}

Canvas iceUnderCanvas(int code) {
    // The ice tile has its own fixed side of 68 and is drawn from its corner, so it does not go
    // through centred.
    Canvas c(68, 68);
    drawIceUnder(c.cr(), code, 0, 0, 68);
    return c;
}

Canvas iceOverCanvas(int code) {
    return centred(kPieceSize, [&](cairo_t* cr, double x, double y, double s) {
        // Code -2 means chains and must be caught here, because drawIceOver would treat it as a
        // frozen block.
        if (code == -2) {
            drawChains(cr, x, y, s);
        } else {
            drawIceOver(cr, code, x, y, s);
        }
    });
}

Canvas collectCanvas() {
    return centred(
        32, [&](cairo_t* cr, double x, double y, double s) { drawCollectBadge(cr, x, y, s); });
}

Canvas iceBreakFrame(int index, int count) {
    constexpr int size = 96;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // Divides by count - 1 so the last frame reaches exactly 1: with 5 frames the steps are 0,
    // 0.25, 0.5, 0.75 and 1. A single frame would divide by zero and is fixed at 0 instead.
    const double t = count > 1 ? double(index) / (count - 1) : 0.0; // 0 whole .. 1 gone
    const double cx = size / 2.0, cy = size / 2.0;
    Rng rng(31);
    // Shards fly outward from the centre and fade.
    for (int i = 0; i < 12; ++i) {
        // The generator starts from the same seed in each frame, so a shard keeps its angle, speed
        // and size and only t moves it. The number of draws must therefore never depend on t, or
        // the shards would jump between frames.
        const double a = i * 2 * kPi / 12 + rng.range(-0.2, 0.2);
        const double dist = t * size * rng.range(0.30, 0.45);
        // Shards start 0.18 of the size from the centre, about 17, and end between 46 and 60. The
        // canvas reaches 48 sideways, so some are partly cut off at the end.
        const double x = cx + std::cos(a) * (size * 0.18 + dist);
        const double y = cy + std::sin(a) * (size * 0.18 + dist);
        const double r = size * rng.range(0.08, 0.14) * (1 - 0.5 * t);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + t * 3);
        cairo_move_to(cr, -r, -r * 0.6);
        cairo_line_to(cr, r, -r * 0.2);
        cairo_line_to(cr, r * 0.2, r);
        cairo_close_path(cr);
        // The fill fades from 0.9 to 0.135 and the edge from 1 to 0.2, so the outline stays
        // visible a little longer than the body.
        cairo_set_source_rgba(cr, 0.80, 0.94, 1.0, 0.9 * (1 - t * 0.85));
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1 - t * 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The flash widens from 0.2 to 0.5 of the size while its opacity drops to 0, so nothing of it
    // is left in the last frame.
    glow(cr, cx, cy, size * (0.2 + 0.3 * t), Rgba{1, 1, 1, 0.8 * (1 - t)});
    return c;
}

// Picks a layer by number: 0 is the ring, 1 the star and anything else the sparks. All have the
// same size and centre.
Canvas explosionFrame(int which) {
    constexpr int size = 220;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double cx = size / 2.0, cy = size / 2.0;
    if (which == 0) {
        // A hot shock ring.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, size * 0.20, cx, cy, size * 0.49);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.4, 0);
        // The stops count from the inner radius of 44 to the outer one of about 108, so the strong
        // part of the ring lies between 79 and 92. Both end stops are transparent, which lets the
        // whole canvas be painted without a visible edge.
        cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 0.75, 0.2, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 0.75, 1, 1, 0.8, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.1, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    } else if (which == 1) {
        glow(cr, cx, cy, size * 0.45, Rgba{1, 0.85, 0.3, 0.9});
        starPath(cr, cx, cy, size * 0.48, size * 0.20, 12);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, size * 0.48);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.9, 0.45, 0.95);
        // The gradient ends at the same 0.48 as the points of the star, so they fade out instead
        // of ending hard.
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.55, 0.15, 0.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        Rng rng(2024);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 24; ++i) {
            // Sparks are 15 degrees apart and may stray by less than 6, so neighbours never change
            // places.
            const double a = i * 2 * kPi / 24 + rng.range(-0.1, 0.1);
            // The two ranges do not overlap, so the outer end is always farther out and a spark is
            // at least 0.12 of the size long.
            const double r0 = size * rng.range(0.10, 0.22), r1 = size * rng.range(0.34, 0.48);
            cairo_set_line_width(cr, rng.range(2.5, 5.5));
            cairo_set_source_rgba(cr, 1, rng.range(0.7, 1.0), rng.range(0.3, 0.8), 0.95);
            cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
            cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
            cairo_stroke(cr);
        }
    }
    return c;
}

} // namespace assetgen
