/*
 * Draws the application icon at a given square size and names the file it belongs in. Lengths are
 * fractions of the size, so the layout stays the same at each resolution, apart from a minimum rim
 * width. The picture is built back to front on one cairo context: sea tile, island ovals, then
 * three pieces.
 */
#include "tools/assetgen/app_icon.h"

#include "tools/assetgen/palette.h"
#include "tools/assetgen/piece_art.h"
#include "tools/assetgen/shapes.h"

#include <algorithm>

namespace assetgen {

std::string appIconPath(int size) {
    const std::string s = std::to_string(size);
    return "icons/hicolor/" + s + "x" + s + "/apps/sweet-isles.png";
}

Canvas appIconCanvas(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double s = size;
    const double margin = s * 0.04;

    // The tile: sky at the top, deep sea at the bottom.
    roundedRect(cr, margin, margin, s - 2 * margin, s - 2 * margin, s * 0.2);
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, margin, 0, s - margin);
    cairo_pattern_add_color_stop_rgba(sea, 0.0, colors::sky.r, colors::sky.g, colors::sky.b, 1);
    cairo_pattern_add_color_stop_rgba(sea, 0.55, colors::sea.r, colors::sea.g, colors::sea.b, 1);
    cairo_pattern_add_color_stop_rgba(sea, 1.0, colors::deepSea.r, colors::deepSea.g,
                                      colors::deepSea.b, 1);
    cairo_set_source(cr, sea);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sea);
    setColor(cr, colors::white);
    // The floor keeps the rim visible on small icons: at 48 pixels 2.5% would be 1.2, so 1.5 is
    // used; at 256 it is 6.4.
    cairo_set_line_width(cr, std::max(1.5, s * 0.025));
    cairo_stroke(cr);

    // The island: sand with a rim of grass.
    auto oval = [cr](double cx, double cy, double rx, double ry, Rgba colour) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // The scale has turned the unit circle into an ellipse. cairo keeps the path through the
        // restore, so the fill still covers the ellipse.
        cairo_restore(cr);
        setColor(cr, colour);
        cairo_fill(cr);
    };
    oval(s * 0.5, s * 0.70, s * 0.40, s * 0.14, colors::sand);
    oval(s * 0.5, s * 0.64, s * 0.30, s * 0.08, colors::grass);

    // Three candies standing on it, the middle one raised.
    drawPiece(cr, 5, s * 0.27, s * 0.50, s * 0.30);
    drawPiece(cr, 2, s * 0.73, s * 0.50, s * 0.30);
    // Drawn last so that it lies over its neighbours.
    drawPiece(cr, 1, s * 0.50, s * 0.38, s * 0.36);
    return c;
}

} // namespace assetgen
