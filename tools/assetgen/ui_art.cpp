/*
 * Paints the game's interface pictures in code: boards, panels, progress bar parts, stars,
 * banners, buttons and a dimming sheet. Each public function makes a new Canvas, paints on its
 * cairo context from back to front and returns the canvas by value, so later calls cover earlier
 * ones and their order matters. The helpers at the top supply shared colours, the caption style,
 * number wells and button symbols, while outlines and candy fills come from the shape helpers.
 * Pictures share nothing but constants. Coordinates are pixels with y growing downwards.
 */
#include "tools/assetgen/ui_art.h"

#include "tools/assetgen/fonts.h"
#include "tools/assetgen/shapes.h"

#include <cmath>
#include <tuple>

namespace assetgen {

namespace {

// These three colours tie the set together: every panelBox call here uses them, and the rim colour
// is also the caption outline and the progress bar's border. Changing one recolours all of those
// pictures.
const Rgba kPanelTop{1.0, 0.86, 0.93, 1};
const Rgba kPanelBottom{0.96, 0.66, 0.82, 1};
const Rgba kPanelRim{0.55, 0.22, 0.45, 1};

// Builds the shared lettering, with the outline at a tenth of the size so small and large captions
// look equally bold: size 22 gets 2.2, size 56 gets 5.6. Fields not set here keep TextStyle's
// defaults, and callers may change the returned copy.
TextStyle captionStyle(double size) {
    TextStyle st;
    st.size = size;
    st.fill = colors::white;
    st.fillBottom = Rgba{1.0, 0.90, 0.70, 1};
    st.outline = kPanelRim;
    st.outlineWidth = size * 0.10;
    return st;
}

// Maps a small number to a button or banner base colour. Any number outside 1 to 4, including 0
// and negatives, falls through to orange, so a bad hue gives no error.
Rgba hueColor(int hue) {
    switch (hue) {
    case 1:
        return Rgba{0.25, 0.75, 0.30, 1}; // green
    case 2:
        return Rgba{0.20, 0.55, 0.95, 1}; // blue
    case 3:
        return Rgba{0.95, 0.35, 0.30, 1}; // red
    case 4:
        return Rgba{0.65, 0.35, 0.85, 1}; // violet
    default:
        return Rgba{1.0, 0.62, 0.15, 1}; // orange
    }
}

// An inset well for numbers on a board.
void well(cairo_t* cr, double x, double y, double w, double h) {
    // The corner radius is 0.4 of the height, just short of a full pill. The fill is only 35%
    // opaque and lets the panel gradient show through, so a well must be painted after its panel
    // and before anything that stands in it.
    roundedRect(cr, x, y, w, h, h * 0.4);
    cairo_set_source_rgba(cr, 0.35, 0.10, 0.30, 0.35);
    cairo_fill(cr);
}

// Draws a symbol centred on (cx, cy), with every offset and line width a fraction of s so it
// scales freely. The save and restore pair keeps colour, width, caps and joins from leaking to the
// caller. Cairo does not save the current path, however, so each case must end with a fill or
// stroke that empties it.
void drawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, colors::white);
    cairo_set_line_width(cr, s * 0.12);
    switch (glyph) {
    case Glyph::Close:
        cairo_move_to(cr, cx - s * 0.25, cy - s * 0.25);
        cairo_line_to(cr, cx + s * 0.25, cy + s * 0.25);
        cairo_move_to(cr, cx + s * 0.25, cy - s * 0.25);
        cairo_line_to(cr, cx - s * 0.25, cy + s * 0.25);
        cairo_stroke(cr);
        break;
    case Glyph::Home:
        cairo_move_to(cr, cx - s * 0.34, cy - s * 0.02);
        cairo_line_to(cr, cx, cy - s * 0.34);
        cairo_line_to(cr, cx + s * 0.34, cy - s * 0.02);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - s * 0.22, cy - s * 0.04, s * 0.44, s * 0.34);
        cairo_fill(cr);
        break;
    case Glyph::Next:
        cairo_move_to(cr, cx - s * 0.18, cy - s * 0.30);
        cairo_line_to(cr, cx + s * 0.26, cy);
        cairo_line_to(cr, cx - s * 0.18, cy + s * 0.30);
        cairo_close_path(cr);
        // Filling keeps the path so the stroke can go over the same triangle; the round joins then
        // soften its corners.
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        break;
    case Glyph::Retry: {
        // A ring going round clockwise with its head at the top, all well inside the
        // button's circle.
        const double ring = s * 0.26, start = -kPi * 0.22, end = kPi * 1.32;
        // Cairo angles grow clockwise on screen because y points down. The arc runs from -0.22 pi
        // to 1.32 pi, a sweep of 1.54 pi or about 277 degrees, leaving the gap at the top for the
        // arrow head.
        cairo_arc(cr, cx, cy, ring, start, end);
        cairo_stroke(cr);
        // The head is built at the arc's end from two unit vectors. Its tip lies 0.20 s along the
        // direction of travel and its base reaches 0.13 s to either side of the ring. Since all
        // points derive from `end`, moving the arc's end moves and turns the head with it.
        const double px = cx + ring * std::cos(end), py = cy + ring * std::sin(end);
        const double tx = -std::sin(end), ty = std::cos(end); // the way round
        const double nx = std::cos(end), ny = std::sin(end);  // outwards
        cairo_move_to(cr, px + tx * s * 0.20, py + ty * s * 0.20);
        cairo_line_to(cr, px + nx * s * 0.13, py + ny * s * 0.13);
        cairo_line_to(cr, px - nx * s * 0.13, py - ny * s * 0.13);
        cairo_close_path(cr);
        // The thinner pen only rounds the head's corners; the ring's 0.12 s width would swell it.
        cairo_set_line_width(cr, s * 0.05);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        break;
    }
    case Glyph::Gear:
        // Eight shallow points make the teeth. The hub is a grey disc painted on top, not a hole,
        // so it does not take on the button's colour.
        starPath(cr, cx, cy, s * 0.36, s * 0.26, 8, 0);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.11, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.3, 0.3, 0.35, 1);
        cairo_fill(cr);
        break;
    case Glyph::SoundOn:
    case Glyph::SoundOff:
        // Both sound symbols share this speaker outline; only the waves or the cross to its right
        // differ.
        cairo_move_to(cr, cx - s * 0.30, cy - s * 0.10);
        cairo_line_to(cr, cx - s * 0.16, cy - s * 0.10);
        cairo_line_to(cr, cx + s * 0.02, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.02, cy + s * 0.28);
        cairo_line_to(cr, cx - s * 0.16, cy + s * 0.10);
        cairo_line_to(cr, cx - s * 0.30, cy + s * 0.10);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.07);
        if (glyph == Glyph::SoundOn) {
            // The path is empty after each fill or stroke, so neither wave gets a joining line
            // from the shape before it. Both arcs span 60 degrees above and below the horizontal.
            cairo_arc(cr, cx + s * 0.04, cy, s * 0.16, -kPi / 3, kPi / 3);
            cairo_stroke(cr);
            cairo_arc(cr, cx + s * 0.04, cy, s * 0.28, -kPi / 3, kPi / 3);
            cairo_stroke(cr);
        } else {
            cairo_move_to(cr, cx + s * 0.12, cy - s * 0.12);
            cairo_line_to(cr, cx + s * 0.34, cy + s * 0.12);
            cairo_move_to(cr, cx + s * 0.34, cy - s * 0.12);
            cairo_line_to(cr, cx + s * 0.12, cy + s * 0.12);
            cairo_stroke(cr);
        }
        break;
    case Glyph::Rate:
        starPath(cr, cx, cy + s * 0.02, s * 0.36, s * 0.16, 5);
        cairo_fill(cr);
        break;
    case Glyph::Share:
        cairo_set_line_width(cr, s * 0.06);
        cairo_move_to(cr, cx + s * 0.20, cy - s * 0.22);
        cairo_line_to(cr, cx - s * 0.18, cy);
        cairo_line_to(cr, cx + s * 0.20, cy + s * 0.22);
        cairo_stroke(cr);
        // The dots sit on the same three points as the line above, so the two sets of numbers must
        // change together. Only the first entry names its type; the others take it from there.
        for (auto [x, y] : {std::pair{0.20, -0.22}, {-0.18, 0.0}, {0.20, 0.22}}) {
            // A new sub-path stops cairo from joining this dot to the previous one, so one fill
            // can paint all three.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + s * x, cy + s * y, s * 0.10, 0, 2 * kPi);
        }
        cairo_fill(cr);
        break;
    case Glyph::Privacy:
        cairo_move_to(cr, cx, cy - s * 0.34);
        cairo_line_to(cr, cx + s * 0.28, cy - s * 0.22);
        cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.10, cx + s * 0.10, cy + s * 0.28, cx,
                       cy + s * 0.36);
        cairo_curve_to(cr, cx - s * 0.10, cy + s * 0.28, cx - s * 0.28, cy + s * 0.10,
                       cx - s * 0.28, cy - s * 0.22);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The tick is drawn in blue because the shield beneath it is already white.
        cairo_set_source_rgba(cr, 0.2, 0.45, 0.75, 1);
        cairo_set_line_width(cr, s * 0.07);
        cairo_move_to(cr, cx - s * 0.12, cy);
        cairo_line_to(cr, cx - s * 0.02, cy + s * 0.10);
        cairo_line_to(cr, cx + s * 0.14, cy - s * 0.10);
        cairo_stroke(cr);
        break;
    case Glyph::Help:
        // A question mark: the hook, its stem and the dot.
        cairo_set_line_width(cr, s * 0.09);
        // The arc starts at the left, passes over the top and stops at the lower right. The next
        // line_to continues from there, so hook and stem are one stroke. The stem's round cap ends
        // at 0.10 + 0.045 = 0.145 s below centre and the dot begins at 0.19 s, which keeps them
        // apart.
        cairo_arc(cr, cx, cy - s * 0.13, s * 0.16, kPi * 1.05, kPi * 2.35);
        cairo_line_to(cr, cx, cy + s * 0.10);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + s * 0.25, s * 0.06, 0, 2 * kPi);
        cairo_fill(cr);
        break;
    case Glyph::Minus:
    case Glyph::Plus:
        cairo_set_line_width(cr, s * 0.13);
        cairo_move_to(cr, cx - s * 0.24, cy);
        cairo_line_to(cr, cx + s * 0.24, cy);
        // Plus is the minus bar with an upright added to the same path, so a single stroke draws
        // both.
        if (glyph == Glyph::Plus) {
            cairo_move_to(cr, cx, cy - s * 0.24);
            cairo_line_to(cr, cx, cy + s * 0.24);
        }
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

} // namespace

Canvas topBoardCanvas(BoardKind kind) {
    // The game puts its labels at fixed places on these boards (shown at scale 0.9 on
    // a 1136-point-high screen): the score 0.18 of the board's height above its
    // centre, the moves 0.033 of the screen's height above it (41.7 pixels here), the
    // target icons 40 points above it. The boards are tall enough to hold all of them,
    // and each digit well is centred on its label.
    const int w = kind == BoardKind::Target ? 380 : 170, h = 160;
    // Distances on screen are divided by the 0.9 scale to get picture pixels, then subtracted
    // because up is smaller y. Here 160 * 0.18 / 0.9 = 32, so the centre is y = 48 and the well
    // covers 24 to 72. The literal 160 repeats `h` and must change with it.
    constexpr double kScoreWellCentre = 160 * 0.5 - 160 * 0.18 / 0.9;
    // The offset 1136 * 0.033 / 0.9 is about 41.7, giving a centre near y = 38.3 and a well from
    // about 9.3 to 67.3, still above the caption at 132.
    constexpr double kMovesWellCentre = 160 * 0.5 - 1136 * 0.033 / 0.9;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    panelBox(cr, 4, 4, w - 8, h - 12, 26, kPanelTop, kPanelBottom, kPanelRim, 6);
    const char* caption = kind == BoardKind::Target  ? "TARGETS"
                          : kind == BoardKind::Score ? "SCORE"
                                                     : "MOVES";
    // The target board gets no well, since it holds icons rather than a number.
    if (kind == BoardKind::Score) {
        well(cr, 18, kScoreWellCentre - 24, w - 36, 48); // digits at scale 0.6
    } else if (kind == BoardKind::Moves) {
        well(cr, 18, kMovesWellCentre - 29, w - 36, 58); // digits at scale 0.9
    }
    drawText(cr, caption, w / 2.0, h - 28, captionStyle(22), w - 30);
    return c;
}

Canvas progressBackCanvas() {
    Canvas c(384, 40);
    cairo_t* cr = c.cr();
    // Two nested pills, each with a radius of half its height, leave a 5 pixel border. The inner
    // trough is 372 by 28, so the 360 by 26 picture from progressFillCanvas fits inside it; keep
    // the sizes in step.
    roundedRect(cr, 1, 1, 382, 38, 19);
    setColor(cr, kPanelRim);
    cairo_fill(cr);
    roundedRect(cr, 6, 6, 372, 28, 14);
    cairo_set_source_rgba(cr, 0.25, 0.08, 0.22, 1);
    cairo_fill(cr);
    return c;
}

Canvas progressFillCanvas() {
    Canvas c(360, 26);
    cairo_t* cr = c.cr();
    roundedRect(cr, 0, 0, 360, 26, 13);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 26);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.75, 1.0, 0.55, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.30, 0.85, 0.25, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.15, 0.60, 0.15, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the gradient while it is the source; this call gives
    // up ours, which would otherwise leak.
    cairo_pattern_destroy(g);
    roundedRect(cr, 8, 3, 344, 7, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    return c;
}

Canvas barStarCanvas(bool earned) {
    Canvas c(44, 44);
    cairo_t* cr = c.cr();
    // The star's centre is a pixel below the canvas middle because a five-pointed star standing on
    // two points reaches 20 up but only about 16 down (20 * cos 36 degrees).
    starPath(cr, 22, 23, 20, 9, 5);
    if (earned) {
        fillCandy(cr, colors::gold, 22, 22, 20, 2);
    } else {
        fillCandy(cr, Rgba{0.55, 0.50, 0.60, 1}, 22, 22, 20, 2);
    }
    return c;
}

Canvas targetPanelCanvas() {
    Canvas c(600, 480);
    cairo_t* cr = c.cr();
    panelBox(cr, 8, 8, 584, 460, 48, kPanelTop, kPanelBottom, kPanelRim, 10);
    // A ribbon across the top with the heading.
    roundedRect(cr, 90, 30, 420, 86, 30);
    fillCandy(cr, colors::panelViolet, 300, 70, 220, 4);
    drawText(cr, "Targets", 300, 72, captionStyle(52), 380);
    well(cr, 60, 190, 480, 170);
    return c;
}

Canvas cardPanelCanvas() {
    Canvas c(600, 250);
    cairo_t* cr = c.cr();
    panelBox(cr, 6, 6, 588, 238, 40, kPanelTop, kPanelBottom, kPanelRim, 8);
    // The well the card's picture stands in, on the left.
    well(cr, 28, 45, 160, 160);
    return c;
}

Canvas resultPanelCanvas() {
    Canvas c(560, 640);
    cairo_t* cr = c.cr();
    panelBox(cr, 8, 8, 544, 620, 56, kPanelTop, kPanelBottom, kPanelRim, 12);
    // Star sockets behind where the popping stars land (0.81 / 0.87 of the height from
    // the bottom, so near the top of the picture).
    for (auto [x, y, r] : {std::tuple{0.24, 0.81, 52.0}, {0.5, 0.87, 62.0}, {0.76, 0.81, 52.0}}) {
        // The fractions count from the bottom while cairo counts from the top, hence 1 - y. The
        // middle socket lands at x = 280, y = 640 * 0.13 + 4 = 87.2. The first tuple's 52.0 makes
        // the radius a double for all three.
        starPath(cr, 560 * x, 640 * (1 - y) + 4, r, r * 0.45, 5);
        cairo_set_source_rgba(cr, 0.45, 0.15, 0.38, 0.35);
        cairo_fill(cr);
    }
    // The score's centre line is 640 * 0.55 = 352: the caption goes 70 above it and the 84-high
    // well spans 310 to 394 around it.
    drawText(cr, "SCORE", 280, 640 * (1 - 0.45) - 70, captionStyle(40), 300);
    well(cr, 110, 640 * (1 - 0.45) - 42, 340, 84);
    return c;
}

// Index 1 is the larger, upright star; 0 leans left and 2 leans right by 0.2 radians, about 11
// degrees. Any other index gives a small upright one.
Canvas resultStarCanvas(int which) {
    const int size = which == 1 ? 150 : 124;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double h = size / 2.0;
    glow(cr, h, h, h, Rgba{1, 0.95, 0.5, 0.6});
    cairo_save(cr);
    // Moving the origin to the middle first makes the star turn about its own centre. The fill
    // happens inside the rotation too, so its lighting tilts with the star.
    cairo_translate(cr, h, h);
    cairo_rotate(cr, which == 0 ? -0.2 : which == 2 ? 0.2 : 0);
    starPath(cr, 0, 3, h * 0.86, h * 0.40, 5);
    fillCandy(cr, colors::gold, 0, 0, h * 0.9, 4);
    cairo_restore(cr);
    return c;
}

Canvas bannerCanvas(const std::string& words, double width, int hue) {
    // A fractional width is cut down, not rounded. All the colours below derive from the one hue,
    // so a banner stays in a single colour family.
    const int w = int(width), h = 130;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const Rgba base = hueColor(hue);
    glow(cr, w / 2.0, h / 2.0, h * 0.55, withAlpha(lighter(base, 0.6), 0.6));
    TextStyle st;
    st.size = 86;
    st.fill = lighter(base, 0.75);
    st.fillBottom = base;
    st.outline = darker(base, 0.6);
    st.outlineWidth = 7;
    st.shadow = true;
    drawText(cr, words, w / 2.0, h / 2.0, st, w - 24);
    return c;
}

Canvas scorePopupCanvas(const std::string& points) {
    Canvas c(130, 70);
    TextStyle st;
    st.size = 54;
    st.fill = colors::white;
    st.fillBottom = Rgba{1, 0.9, 0.5, 1};
    st.outline = Rgba{0.55, 0.15, 0.40, 1};
    st.outlineWidth = 5;
    drawText(c.cr(), points, 65, 35, st, 120);
    return c;
}

Canvas videoPanelCanvas() {
    Canvas c(600, 500);
    cairo_t* cr = c.cr();
    panelBox(cr, 8, 8, 584, 484, 48, kPanelTop, kPanelBottom, kPanelRim, 10);
    drawText(cr, "Out of moves!", 300, 110, captionStyle(56), 480);
    TextStyle body = captionStyle(34);
    // Equal top and bottom colours turn the caption's gradient into plain white, setting the body
    // lines apart from the heading.
    body.fill = body.fillBottom = colors::white;
    drawText(cr, "Watch a video", 300, 210, body, 480);
    drawText(cr, "for 5 more moves", 300, 260, body, 480);
    return c;
}

Canvas plainPanelCanvas() {
    Canvas c(600, 500);
    cairo_t* cr = c.cr();
    panelBox(cr, 8, 8, 584, 484, 48, kPanelTop, kPanelBottom, kPanelRim, 10);
    return c;
}

Canvas pillButtonCanvas() {
    Canvas c(220, 90);
    cairo_t* cr = c.cr();
    roundedRect(cr, 4, 4, 212, 80, 38);
    // The fill is centred at y = 44, the middle of the pill (4 + 80 / 2), not of the taller
    // canvas.
    fillCandy(cr, hueColor(1), 110, 44, 110, 4);
    return c;
}

Canvas watchVideoButtonCanvas() {
    Canvas c(300, 100);
    cairo_t* cr = c.cr();
    roundedRect(cr, 4, 4, 292, 88, 40);
    fillCandy(cr, hueColor(1), 150, 48, 150, 4);
    // Play symbol and the words.
    cairo_move_to(cr, 40, 28);
    cairo_line_to(cr, 76, 48);
    cairo_line_to(cr, 40, 68);
    cairo_close_path(cr);
    setColor(cr, colors::white);
    cairo_fill(cr);
    TextStyle st = captionStyle(40);
    // The standard plum outline is swapped for a dark shade of the button's own green.
    st.outline = darker(hueColor(1), 0.55);
    drawText(cr, "+5 Moves", 180, 48, st, 190);
    return c;
}

// Stacks a shadow, a candy disc, a white ring and the symbol, all scaled from the diameter.
Canvas roundButtonCanvas(Glyph glyph, int diameter, int hue) {
    Canvas c(diameter, diameter);
    cairo_t* cr = c.cr();
    const double r = diameter / 2.0;
    cairo_new_sub_path(cr);
    // The shadow is one pixel larger than the disc and two pixels lower, so a 3 pixel crescent
    // shows below it.
    cairo_arc(cr, r, r + 1, r - 3, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, r, r - 1, r - 4, 0, 2 * kPi);
    // The minimum of 2 keeps the outline visible on small buttons; it applies below a diameter of
    // 50, and for the white ring below about 57.
    fillCandy(cr, hueColor(hue), r, r, r - 4, std::fmax(2.0, diameter * 0.04));
    cairo_new_sub_path(cr);
    // fillCandy used up the path, so the same circle is traced again for the ring.
    cairo_arc(cr, r, r - 1, r - 4, 0, 2 * kPi);
    setColor(cr, colors::white);
    cairo_set_line_width(cr, std::fmax(2.0, diameter * 0.035));
    cairo_stroke(cr);
    drawGlyph(cr, glyph, r, r - 1, diameter * 0.9);
    return c;
}

Canvas arrowCanvas() {
    Canvas c(56, 64);
    cairo_t* cr = c.cr();
    // Traces a downward arrow, symmetric about x = 28, with its tip at y = 60.
    cairo_move_to(cr, 17, 4);
    cairo_line_to(cr, 39, 4);
    cairo_line_to(cr, 39, 30);
    cairo_line_to(cr, 52, 30);
    cairo_line_to(cr, 28, 60);
    cairo_line_to(cr, 4, 30);
    cairo_line_to(cr, 17, 30);
    cairo_close_path(cr);
    fillCandy(cr, Rgba{1.0, 0.85, 0.25, 1}, 28, 30, 30, 3);
    return c;
}

Canvas shadeCanvas() {
    Canvas c(768, 1136);
    cairo_set_source_rgba(c.cr(), 0, 0, 0, 0.62);
    // Paint covers the whole surface without needing a path, leaving an even black at 62% opacity.
    cairo_paint(c.cr());
    return c;
}

} // namespace assetgen
