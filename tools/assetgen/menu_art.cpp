/*
 * Paints the pictures around the game board with cairo: screen backdrops, the long world map, its
 * islands and clouds, level buttons, title, loading bar and hint cards. The public functions make
 * a Canvas of fixed size, paint on its context from back to front and return it. The helpers at
 * the top share that one context, so a line cap or width set by one can still hold in the next
 * unless it saves and restores. Scattered detail comes from generators with fixed seeds, so
 * changing the number or order of draws moves the scenery that follows.
 */
#include "tools/assetgen/menu_art.h"

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/piece_art.h"
#include "tools/assetgen/shapes.h"

#include <array>
#include <cmath>

namespace assetgen {

namespace {

// The colour runs from row 0 to row h and cairo_paint covers the whole canvas, so this has to come
// before anything else is drawn. cairo_set_source takes its own reference to the pattern, which is
// why the local one can be dropped straight after painting.
void verticalGradient(cairo_t* cr, double h, Rgba top, Rgba bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// Scattered bubbles and sparkles over a background.
void bubbles(cairo_t* cr, double w, double h, std::uint64_t seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Position and radius are drawn in this order and the opacity follows below, so one bubble
        // uses up four numbers; an extra draw would shift the bubbles after it.
        const double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(6, 28);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.06, 0.16));
        cairo_fill(cr);
    }
}

// The number of strokes follows the height: 1136 rows give 51 and 2900 give 131. Cap and width are
// set without a save, so they stay on the context after the call and later strokes must set their
// own.
void waves(cairo_t* cr, double w, double h, std::uint64_t seed) {
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4);
    for (int i = 0; i < int(h / 22); ++i) {
        const double x = rng.range(-20, w), y = rng.range(0, h), len = rng.range(30, 70);
        cairo_move_to(cr, x, y);
        // The control points lie 8 above and 8 below the baseline, which bends the stroke into a
        // flat S that starts and ends on the same row.
        cairo_curve_to(cr, x + len * 0.3, y - 8, x + len * 0.7, y + 8, x + len, y);
        cairo_set_source_rgba(cr, 1, 1, 1, rng.range(0.12, 0.30));
        cairo_stroke(cr);
    }
}

// The foot of the trunk is at (x, y), s is the height and lean is the side the tree bends to. With
// x 90, y 1060, s 110 and lean 1 the crown lands at (123, 950).
void palm(cairo_t* cr, double x, double y, double s, double lean) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.09);
    cairo_set_source_rgba(cr, 0.55, 0.35, 0.18, 1);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + lean * s * 0.2, y - s * 0.4, x + lean * s * 0.1, y - s * 0.7,
                   x + lean * s * 0.3, y - s);
    cairo_stroke(cr);
    // The crown must repeat the end point of the trunk curve above, or the leaves come loose from
    // the trunk.
    const double tx = x + lean * s * 0.3, ty = y - s;
    for (int i = 0; i < 6; ++i) {
        // Six leaves fan out around straight up in steps of 0.55 radians, from 1.375 to the left
        // to 1.375 to the right, so the outer two lie almost flat.
        const double a = -kPi / 2 + (i - 2.5) * 0.55;
        cairo_move_to(cr, tx, ty);
        // The first control point is lifted by a tenth of s and the end point lowered by the same,
        // so a leaf rises from the crown and then droops.
        cairo_curve_to(cr, tx + std::cos(a) * s * 0.3, ty + std::sin(a) * s * 0.3 - s * 0.1,
                       tx + std::cos(a) * s * 0.5, ty + std::sin(a) * s * 0.45,
                       tx + std::cos(a) * s * 0.55, ty + std::sin(a) * s * 0.55 + s * 0.1);
        cairo_set_source_rgba(cr, 0.18, 0.62, 0.22, 1);
        cairo_set_line_width(cr, s * 0.10);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A small island shape: sand ring and a grassy top.
void islandBlob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgba top, Rgba shore,
                std::uint64_t seed) {
    Rng rng(seed);
    // The generator comes in by value on purpose: the three calls below start from the same state
    // and get the same wobble, so halo, shore and top are one outline at three sizes. Passed by
    // reference, the rings would differ and could cross.
    auto blob = [&](double sx, double sy, Rng r) {
        cairo_new_sub_path(cr);
        const int n = 14;
        for (int i = 0; i <= n; ++i) {
            const double a = i * 2 * kPi / n;
            const double k = (i == n) ? 1.0 : r.range(0.88, 1.05);
            const double x = cx + std::cos(a) * sx * k, y = cy + std::sin(a) * sy * k;
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
    };
    // Shallow water halo, shore, top.
    blob(rx * 1.12, ry * 1.18, rng);
    cairo_set_source_rgba(cr, 0.6, 0.95, 1.0, 0.55);
    cairo_fill(cr);
    blob(rx, ry, rng);
    fillCandy(cr, shore, cx, cy, rx, 3);
    blob(rx * 0.82, ry * 0.74, rng);
    fillCandy(cr, top, cx, cy - ry * 0.1, rx * 0.8, 3);
}

} // namespace

// Each case starts with the gradient, which covers the canvas, and then adds scenery from far to
// near. The numbers passed to bubbles, waves and islandBlob near the end of their calls are seeds
// or counts, not positions.
Canvas backdropCanvas(Backdrop which) {
    Canvas c(768, 1136);
    cairo_t* cr = c.cr();
    switch (which) {
    case Backdrop::Gameplay:
        verticalGradient(cr, 1136, Rgba{0.50, 0.82, 1.0, 1}, Rgba{0.08, 0.50, 0.75, 1});
        bubbles(cr, 768, 1136, 12, 60);
        islandBlob(cr, 110, 1080, 170, 70, colors::grass, colors::sand, 5);
        islandBlob(cr, 680, 1110, 150, 60, colors::grass, colors::sand, 6);
        palm(cr, 90, 1060, 110, 1);
        palm(cr, 700, 1090, 100, -1);
        break;
    case Backdrop::Help:
        verticalGradient(cr, 1136, Rgba{1.0, 0.85, 0.93, 1}, Rgba{0.75, 0.55, 0.95, 1});
        bubbles(cr, 768, 1136, 13, 80);
        break;
    case Backdrop::Loading:
        verticalGradient(cr, 1136, Rgba{0.55, 0.85, 1.0, 1}, Rgba{0.05, 0.45, 0.72, 1});
        // Sun rays behind the title.
        for (int i = 0; i < 16; ++i) {
            // A ray starts every 22.5 degrees and is half that wide, so lit and unlit wedges
            // alternate around the point (384, 230).
            const double a = i * 2 * kPi / 16;
            cairo_move_to(cr, 384, 230);
            // The arc joins itself to the centre with a straight line. Its radius of 1400 reaches
            // past the farthest corners, about 984 away, so no curved end shows.
            cairo_arc(cr, 384, 230, 1400, a, a + kPi / 16);
            cairo_close_path(cr);
        }
        // The sixteen wedges are gathered in one path and filled once, which gives them an even,
        // faint tint.
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.12);
        cairo_fill(cr);
        waves(cr, 768, 1136, 14);
        // The island sits below the loading bar (at 0.4 of the height from the bottom),
        // so the bar lies on open sea.
        islandBlob(cr, 384, 960, 300, 100, colors::grass, colors::sand, 7);
        // Both crowns, at rows 820 and 840, stay well below the bar, which lies near row 682 (0.6
        // of 1136).
        palm(cr, 290, 950, 130, -1);
        palm(cr, 480, 955, 115, 1);
        for (int k = 0; k < 5; ++k) {
            // Pieces 1 to 5 stand at x 200, 292, 384, 476 and 568, centred on the canvas, and
            // every second one sits 16 lower.
            drawPiece(cr, k + 1, 200 + k * 92, 1050 + (k % 2) * 16, 64);
        }
        break;
    case Backdrop::LevelSelect:
        verticalGradient(cr, 1136, Rgba{0.45, 0.80, 1.0, 1}, Rgba{0.20, 0.60, 0.55, 1});
        waves(cr, 768, 1136, 15);
        bubbles(cr, 768, 1136, 16, 40);
        break;
    }
    return c;
}

Canvas worldMapCanvas() {
    constexpr double kW = 768, kH = 2900;
    Canvas c(static_cast<int>(kW), static_cast<int>(kH));
    cairo_t* cr = c.cr();
    verticalGradient(cr, kH, Rgba{0.35, 0.70, 0.95, 1}, Rgba{0.15, 0.60, 0.85, 1});
    waves(cr, kW, kH, 21);
    // The map is centred 1.1 screen heights up the scroll area, so a point at height y
    // of the scroll area sits on picture row kTop - y.
    constexpr double kTop = 1136 * 1.1 + kH / 2;
    struct Point {
        double x, y;
    };
    // The islands and the path marks between them, bottom to top, in the scroll area.
    constexpr std::array<Point, 13> kRoute{{{484, 351},
                                            {424, 551},
                                            {384, 651},
                                            {284, 701},
                                            {284, 953},
                                            {304, 1151},
                                            {384, 1251},
                                            {484, 1301},
                                            {484, 1556},
                                            {424, 1751},
                                            {384, 1851},
                                            {284, 1901},
                                            {284, 2158}}};
    // Cairo rows grow downwards while the scroll area counts upwards, so y is flipped here. kTop
    // is 2699.6, which puts the first island at row 2348.6 and the last at row 541.6.
    auto at = [&](std::size_t i) { return Point{kRoute[i].x, kTop - kRoute[i].y}; };
    // Shallow water round every island.
    for (std::size_t i = 0; i < kRoute.size(); i += 4) {
        // Indices 0, 4, 8 and 12 are the islands, with three path marks between neighbours. The
        // reef test further down relies on the same spacing, so a change to kRoute must keep it.
        const Point p = at(i);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        // The scale turns the circle of 230 into an ellipse 230 wide and 184 high from its centre.
        // A pattern is fixed to the coordinates in force when it becomes the source, so the move
        // and scale must come before cairo_set_source.
        cairo_scale(cr, 1.0, 0.8);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 60, 0, 0, 230);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.92, 0.95, 0.75);
        // Opacity falls to zero exactly at the radius of the arc, so the pool has no visible rim.
        cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.92, 0.95, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 230, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    // A dashed sea route through the path marks, as a smooth curve.
    cairo_save(cr);
    const Point first = at(0);
    cairo_move_to(cr, first.x, first.y);
    for (std::size_t i = 0; i + 1 < kRoute.size(); ++i) {
        // A Catmull-Rom curve written as Bezier pieces: the tangent at a point follows its two
        // neighbours, so the route bends smoothly through the marks. At both ends the missing
        // neighbour is replaced by the end point itself. For the first piece the control points
        // come out at x 474 and about 440.7, between 484 and 424.
        const Point p0 = at(i == 0 ? 0 : i - 1), p1 = at(i), p2 = at(i + 1),
                    p3 = at(std::min(i + 2, kRoute.size() - 1));
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    // Round caps lengthen a dash by the line width: 18 becomes 27 for the dark stroke and 23 for
    // the white one, which leaves gaps of 5 and 9.
    const double dashes[] = {18, 14};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9);
    cairo_set_source_rgba(cr, 0.05, 0.30, 0.55, 0.35);
    // The path is kept so that the narrower white line follows the same dashes and the dark one
    // shows as a rim. The restore afterwards also drops the dash pattern, which would otherwise
    // break up later strokes.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Little reefs and sand bars, kept clear of the islands.
    Rng rng(22);
    // Stops at 12 reefs or 200 tries, whichever comes first, so a crowded map ends with fewer
    // reefs instead of looping on.
    for (int placed = 0, tries = 0; placed < 12 && tries < 200; ++tries) {
        const double x = rng.range(40, kW - 40), y = rng.range(100, kH - 100);
        const double rx = rng.range(20, 40), ry = rng.range(12, 22);
        bool clear = true;
        for (std::size_t i = 0; i < kRoute.size(); ++i) {
            const Point p = at(i);
            // The distance is taken from the centre of the reef: 250 from an island, 70 from a
            // path mark.
            const double reach = i % 4 == 0 ? 250 : 70;
            clear = clear && std::hypot(p.x - x, p.y - y) > reach;
        }
        if (!clear) {
            continue;
        }
        islandBlob(cr, x, y, rx, ry, colors::sand, lighter(colors::sand, 0.3),
                   100 + std::uint64_t(placed));
        ++placed;
    }
    return c;
}

// Counts from 1 and needs at least 1, as the index below must not be negative. Above 4 the look
// starts over, while the flag still shows the number given: 5 would be a meadow with a 5.
Canvas islandCanvas(int island) {
    Canvas c(400, 400);
    cairo_t* cr = c.cr();
    static constexpr Rgba tops[4] = {
        {0.40, 0.80, 0.30, 1}, {0.95, 0.70, 0.35, 1}, {0.90, 0.96, 1.00, 1}, {0.62, 0.40, 0.78, 1}};
    static constexpr Rgba shores[4] = {
        {0.98, 0.86, 0.58, 1}, {0.98, 0.78, 0.50, 1}, {0.75, 0.88, 0.98, 1}, {0.85, 0.70, 0.90, 1}};
    const int i = (island - 1) % 4;
    islandBlob(cr, 200, 215, 180, 150, tops[i], shores[i], 40 + std::uint64_t(i));
    switch (i) {
    case 0: // candy meadow: palms and lollipops
        palm(cr, 140, 220, 120, -1);
        palm(cr, 270, 210, 100, 1);
        drawPiece(cr, 5, 205, 260, 64);
        break;
    case 1: // orange dunes with a pyramid of sweets
        cairo_move_to(cr, 130, 260);
        cairo_line_to(cr, 200, 140);
        cairo_line_to(cr, 270, 260);
        cairo_close_path(cr);
        fillCandy(cr, Rgba{0.95, 0.55, 0.20, 1}, 200, 210, 90, 3);
        drawPiece(cr, 2, 300, 250, 56);
        palm(cr, 100, 250, 90, -1);
        break;
    case 2: // ice island: snowy peaks
        for (auto [x, hgt] : {std::pair{150.0, 120.0}, {240.0, 150.0}}) {
            cairo_move_to(cr, x - 70, 260);
            cairo_line_to(cr, x, 260 - hgt);
            cairo_line_to(cr, x + 70, 260);
            cairo_close_path(cr);
            fillCandy(cr, Rgba{0.55, 0.75, 0.95, 1}, x, 200, 80, 3);
            // The cap starts at 0.65 of the height, where the peak is still 24.5 to either side of
            // its middle, so a half width of 25 matches the slopes. For a height of 120 that is
            // row 182, with the tip at row 140.
            cairo_move_to(cr, x - 25, 260 - hgt * 0.65);
            cairo_line_to(cr, x, 260 - hgt);
            cairo_line_to(cr, x + 25, 260 - hgt * 0.65);
            cairo_close_path(cr);
            setColor(cr, colors::white);
            cairo_fill(cr);
        }
        drawPiece(cr, 4, 300, 265, 56);
        break;
    default: // volcano of chocolate
        cairo_move_to(cr, 110, 270);
        cairo_line_to(cr, 175, 130);
        cairo_line_to(cr, 225, 130);
        cairo_line_to(cr, 290, 270);
        cairo_close_path(cr);
        fillCandy(cr, Rgba{0.45, 0.28, 0.20, 1}, 200, 210, 100, 3);
        // The glow is centred just above the rim at row 130, so it spills over the crater from
        // above.
        glow(cr, 200, 125, 45, Rgba{1, 0.5, 0.2, 0.9});
        drawPiece(cr, 3, 300, 260, 56);
        break;
    }
    // The island's number on a flag.
    cairo_set_source_rgba(cr, 0.4, 0.25, 0.15, 1);
    cairo_rectangle(cr, 318, 90, 6, 90);
    cairo_fill(cr);
    // The cloth begins at x 324, the right edge of the pole (318 plus 6).
    cairo_move_to(cr, 324, 92);
    cairo_line_to(cr, 380, 110);
    cairo_line_to(cr, 324, 130);
    cairo_close_path(cr);
    fillCandy(cr, Rgba{0.95, 0.30, 0.40, 1}, 345, 110, 40, 2);
    TextStyle st;
    st.size = 28;
    st.outlineWidth = 3;
    drawText(cr, std::to_string(island), 344, 111, st);
    return c;
}

Canvas cloudCanvas() {
    Canvas c(320, 220);
    cairo_t* cr = c.cr();
    struct Puff {
        double x, y, r;
    };
    constexpr std::array<Puff, 4> kPuffs{
        {{90.0, 130.0, 62.0}, {160.0, 100.0, 78.0}, {235.0, 128.0, 64.0}, {160.0, 150.0, 60.0}}};
    // Shadows first, 6 lower than the puffs. They are filled one at a time, so they grow darker
    // where they overlap, and the white cloud then hides all but their lower rims.
    for (const auto& [x, y, r] : kPuffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y + 6, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.55, 0.60, 0.75, 0.5);
        cairo_fill(cr);
    }
    for (const auto& [x, y, r] : kPuffs) {
        // The sub-path keeps cairo from drawing a line between one circle and the next. All four
        // are filled together below and merge into one solid cloud.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
    }
    cairo_set_source_rgba(cr, 0.97, 0.98, 1.0, 1);
    cairo_fill(cr);
    // A padlock on the cloud: the island is locked.
    roundedRect(cr, 135, 110, 50, 42, 8);
    fillCandy(cr, colors::gold, 160, 130, 30, 2);
    cairo_arc(cr, 160, 110, 17, kPi, 2 * kPi);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.5, 1);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    return c;
}

Canvas levelButtonCanvas(int stars) {
    Canvas c(130, 130);
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, 65, 60, 54, 0, 2 * kPi);
    fillCandy(cr, Rgba{1.0, 0.55, 0.70, 1}, 65, 60, 56, 4);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 65, 58, 40, 0, 2 * kPi);
    setColor(cr, colors::cream);
    cairo_fill(cr);
    // Three star places along the bottom; the earned ones are gold.
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x 33, 65 and 97, the middle one 6 lower. With a radius of 15 it ends
        // by row 129, just inside the canvas of 130.
        const double x = 33 + i * 32, y = i == 1 ? 114 : 108;
        starPath(cr, x, y, 15, 7, 5);
        // Counts below 0 leave all three grey and counts above 3 turn all three gold, so no range
        // check is needed here.
        if (i < stars) {
            fillCandy(cr, colors::gold, x, y, 15, 1.5);
        } else {
            fillCandy(cr, Rgba{0.62, 0.55, 0.65, 1}, x, y, 15, 1.5);
        }
    }
    return c;
}

Canvas lockButtonCanvas() {
    // A greyed level button: the number shows in its middle (drawn by the game), a small
    // padlock sits where an open level's stars are.
    Canvas c(130, 130);
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, 65, 60, 54, 0, 2 * kPi);
    fillCandy(cr, Rgba{0.60, 0.58, 0.68, 1}, 65, 60, 56, 4);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 65, 58, 40, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.86, 0.85, 0.89, 1);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // The shackle is stroked before the body so that the gold box covers its lower ends.
    cairo_arc(cr, 65, 101, 9, kPi, 2 * kPi);
    cairo_set_source_rgba(cr, 0.35, 0.35, 0.40, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundedRect(cr, 51, 100, 28, 22, 5);
    fillCandy(cr, colors::gold, 65, 111, 16, 1.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 65, 110, 3.5, 0, 2 * kPi);
    setColor(cr, colors::ink);
    cairo_fill(cr);
    return c;
}

Canvas levelShineFrame(int index, int count) {
    Canvas c(130, 130);
    cairo_t* cr = c.cr();
    // Divides by count, not count - 1, so the last frame stops one step before the first and the
    // loop has no doubled picture: 8 frames are 45 degrees apart. The count must not be 0.
    const double t = double(index) / count;
    const double a = t * 2 * kPi;
    const double x = 65 + std::cos(a) * 48, y = 60 + std::sin(a) * 48;
    glow(cr, x, y, 18, Rgba{1, 1, 0.8, 0.9});
    starPath(cr, x, y, 12, 3, 4, a);
    setColor(cr, colors::white);
    cairo_fill(cr);
    return c;
}

Canvas pathMarkCanvas() {
    Canvas c(40, 40);
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    cairo_arc(cr, 20, 20, 15, 0, 2 * kPi);
    fillCandy(cr, colors::sand, 20, 20, 16, 2.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 20, 20, 6, 0, 2 * kPi);
    setColor(cr, Rgba{0.95, 0.40, 0.55, 1});
    cairo_fill(cr);
    return c;
}

Canvas pageDotCanvas(bool current) {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    // The current dot is larger, but both share the canvas size and centre, so swapping them does
    // not shift the row.
    cairo_arc(cr, 16, 16, current ? 13 : 10, 0, 2 * kPi);
    fillCandy(cr, current ? colors::gold : Rgba{0.85, 0.85, 0.92, 1}, 16, 16, 13, 2);
    return c;
}

Canvas titleCanvas() {
    Canvas c(640, 280);
    cairo_t* cr = c.cr();
    TextStyle st;
    st.size = 120;
    st.fill = Rgba{1.0, 0.95, 0.55, 1};
    st.fillBottom = Rgba{1.0, 0.50, 0.20, 1};
    st.outline = Rgba{0.50, 0.12, 0.35, 1};
    st.outlineWidth = 10;
    st.shadow = true;
    drawText(cr, "Sweet", 320, 80, st, 600);
    // The second word reuses the style: size, outline and shadow carry over and only the two fill
    // colours change.
    st.fill = Rgba{0.70, 0.95, 1.0, 1};
    st.fillBottom = Rgba{0.20, 0.55, 1.0, 1};
    drawText(cr, "Isles", 320, 200, st, 600);
    drawPiece(cr, 5, 70, 200, 64);
    drawPiece(cr, 2, 570, 80, 64);
    return c;
}

Canvas loadingBarFrameCanvas() {
    Canvas c(460, 56);
    cairo_t* cr = c.cr();
    roundedRect(cr, 2, 2, 456, 52, 26);
    setColor(cr, Rgba{0.50, 0.18, 0.40, 1});
    cairo_fill(cr);
    // The trough is 440 by 36 and the bar from loadingBarFillCanvas 436 by 32, so a centred bar
    // leaves 2 free on all sides. Change the two together.
    roundedRect(cr, 10, 10, 440, 36, 18);
    cairo_set_source_rgba(cr, 0.20, 0.06, 0.18, 1);
    cairo_fill(cr);
    return c;
}

Canvas loadingBarFillCanvas() {
    Canvas c(436, 32);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, 436, 32, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 32);
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.9, 0.5, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.5, 0.2, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

// Names that match no branch end in the last one and get the ice card.
Canvas hintCanvas(const std::string& which) {
    Canvas c(240, 200);
    cairo_t* cr = c.cr();
    panelBox(cr, 4, 4, 232, 192, 24, Rgba{1, 0.97, 0.90, 1}, Rgba{1, 0.88, 0.80, 1},
             Rgba{0.55, 0.22, 0.45, 1}, 5);
    TextStyle st;
    st.size = 26;
    st.fill = Rgba{1, 1, 1, 1};
    st.fillBottom = Rgba{1, 0.9, 0.7, 1};
    st.outline = Rgba{0.55, 0.22, 0.45, 1};
    st.outlineWidth = 3;
    const double y = 90, s = 48;
    std::string caption;
    auto arrow = [&](double x0, double y0, double x1, double y1) {
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 6);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    if (which == "3" || which == "4" || which == "5") {
        const int n = which[0] - '0';
        const double step = 200.0 / n;
        for (int i = 0; i < n; ++i) {
            const double x = 20 + step * (i + 0.5);
            // The piece at index n / 2 is lifted 36 above the others, as if about to drop into the
            // row. For five pieces the step is 40, so they shrink from 48 to 38 to stay apart.
            drawPiece(cr, 1 + (n % 3), x, i == n / 2 ? y - 28 : y + 8, std::fmin(s, step - 2));
        }
        arrow(120, y - 5, 120, y + 30);
        caption = n == 3 ? "Match 3" : n == 4 ? "4 = Clears a line" : "5 = Clears a colour";
    } else if (which == "tl") {
        for (int i = 0; i < 3; ++i) {
            drawPiece(cr, 4, 70 + i * 44, 56, 40);
            drawPiece(cr, 4, 70, 100 + i * 22 - 22, 40);
        }
        drawWrapped(cr, 4, 180, 110, 56);
        caption = "T or L = Blast";
    } else if (which == "special") {
        drawStriped(cr, 5, true, 80, y, 60);
        drawWrapped(cr, 3, 160, y, 60);
        arrow(100, y + 40, 140, y + 40);
        caption = "Swap two specials";
    } else {
        drawPiece(cr, 2, 80, y, 58);
        // The ice goes over the first piece but under the second. drawIceOver takes a centre and
        // drawIceUnder a top left corner, so the tile at (130, y - 31) with size 62 is centred on
        // the piece at (161, y).
        drawIceOver(cr, -1, 80, y, 62);
        drawIceUnder(cr, 3, 130, y - 31, 62);
        drawPiece(cr, 1, 161, y, 50);
        caption = "Break the ice";
    }
    drawText(cr, caption, 120, 168, st, 210);
    return c;
}

} // namespace assetgen
