/*
 * Builds closed cairo paths, paints them with gradients and supplies a seeded number source. The
 * path helpers append an outline and leave painting to the caller; the larger painting helpers
 * change source, clip or matrix inside a save and restore pair. Y grows downwards, so subtracting
 * from y means up.
 */
#include "tools/assetgen/shapes.h"

#include <cmath>

namespace assetgen {

void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limiting the radius to half the shorter side keeps the corner arcs from overlapping. A 344
    // by 7 box can have at most 3.5, which makes its ends half circles.
    r = std::fmin(r, std::fmin(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from any existing current point to the
    // first corner. Between the arcs that same joining line is wanted: it forms the straight
    // sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Walks points * 2 vertices, alternating the two radii at equal angles: 5 points give 10 vertices
// 36 degrees apart. The default rotation of -kPi / 2 puts the first outer tip straight up. points
// must be above zero, since the angle divides by it.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = rotation + i * kPi / points;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Starts at the bottom tip, climbs the left side in two curves to the notch at the top centre,
// then comes back down with the same offsets mirrored in x. Change both halves together to keep it
// symmetrical.
void heartPath(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.92);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.62, cx - s * 1.0, cy + s * 0.22, cx - s * 0.95,
                   cy - s * 0.30);
    cairo_curve_to(cr, cx - s * 0.90, cy - s * 0.80, cx - s * 0.25, cy - s * 0.95, cx,
                   cy - s * 0.50);
    cairo_curve_to(cr, cx + s * 0.25, cy - s * 0.95, cx + s * 0.90, cy - s * 0.80, cx + s * 0.95,
                   cy - s * 0.30);
    cairo_curve_to(cr, cx + s * 1.0, cy + s * 0.22, cx + s * 0.35, cy + s * 0.62, cx,
                   cy + s * 0.92);
    cairo_close_path(cr);
}

void gemPath(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - s * 0.55, cy - s * 0.85);
    cairo_line_to(cr, cx + s * 0.55, cy - s * 0.85);
    cairo_line_to(cr, cx + s * 0.98, cy - s * 0.25);
    cairo_line_to(cr, cx, cy + s * 0.95);
    cairo_line_to(cr, cx - s * 0.98, cy - s * 0.25);
    cairo_close_path(cr);
}

void fillCandy(cairo_t* cr, Rgba base, double cx, double cy, double radius, double outlineWidth) {
    // The clip, scale and source set below end with the matching restore. radius must not be zero,
    // because scaling by zero puts the cairo context into an error state.
    cairo_save(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.40,
                                                     radius * 0.05, cx, cy, radius * 1.15);
    const Rgba light = lighter(base, 0.55), dark = darker(base, 0.30);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, base.a);
    cairo_pattern_add_color_stop_rgba(g, 0.45, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, base.a);
    cairo_set_source(cr, g);
    // Fill and stroke both preserve the path because the clip further down still needs it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (outlineWidth > 0) {
        setColor(cr, darker(base, 0.55));
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // Clipping comes after the stroke; done earlier, it would cut off the outer half of the
    // outline.
    cairo_clip(cr);
    // Gloss: a soft white ellipse in the upper-left part.
    cairo_translate(cr, cx - radius * 0.28, cy - radius * 0.42);
    cairo_scale(cr, radius * 0.55, radius * 0.30);
    cairo_pattern_t* gl = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gl);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
    cairo_restore(cr);
    // cairo_restore does not bring back or clear a path, so it is emptied here explicitly.
    cairo_new_path(cr);
    cairo_path_destroy(path);
}

void glow(cairo_t* cr, double cx, double cy, double radius, Rgba color) {
    cairo_save(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, color.a);
    // The early stop makes the light fall off quickly: with alpha 0.6, it is already 0.27 at 40
    // percent of the radius.
    cairo_pattern_add_color_stop_rgba(g, 0.4, color.r, color.g, color.b, color.a * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void panelBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgba top, Rgba bottom,
              Rgba rim, double rimWidth) {
    // Painted back to front: shadow, rim, body, highlight. The rim is a full box that stays
    // visible only where the inset body leaves it uncovered.
    cairo_save(cr);
    // Drop shadow.
    roundedRect(cr, x + rimWidth * 0.3, y + rimWidth * 0.9, w, h, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, rim);
    cairo_fill(cr);
    const double inset = rimWidth;
    // The inner radius shrinks by the inset so the rim keeps an even width round the corners:
    // radius 26 with rim 6 gives 20.
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::fmax(2.0, r - inset));
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Inner highlight along the top.
    roundedRect(cr, x + inset * 1.6, y + inset * 1.4, w - inset * 3.2, h * 0.18,
                std::fmax(2.0, r - inset * 1.5));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::uint64_t Rng::next() {
    // Unsigned arithmetic wraps by definition, and the odd step lets the state pass through all
    // 64-bit values before repeating.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
    // result is just below 1, so int(uniform() * 3) yields 0, 1 or 2.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace assetgen
