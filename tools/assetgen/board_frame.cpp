#include "tools/assetgen/board_frame.h"

#include "tools/assetgen/shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kBand = 9.0; // frame width outside the cells

// Distance from a point to the union of the existing quadrants (0 inside them).
double distanceToCells(int code, double x, double y) {
    double best = 1e9;
    const double half = kCellSize / 2.0;
    for (int bit = 0; bit < 4; ++bit) {
        if (!(code & (1 << bit))) {
            continue;
        }
        // bit 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right (picture y down).
        const double x0 = (bit % 2 == 0) ? 0 : half, y0 = (bit < 2) ? 0 : half;
        const double dx = std::max({x0 - x, 0.0, x - (x0 + half)});
        const double dy = std::max({y0 - y, 0.0, y - (y0 + half)});
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
}

} // namespace

Canvas tileCanvas(bool dark) {
    Canvas c(kCellSize, kCellSize);
    cairo_t* cr = c.cr();
    const Rgba base = dark ? Rgba{0.80, 0.76, 0.95, 1} : Rgba{0.92, 0.90, 1.0, 1};
    setColor(cr, base);
    cairo_paint(cr);
    // A soft inner bevel; the square stays fully opaque.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kCellSize);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.2, 0.5, 0.10);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    roundedRect(cr, 3, 3, kCellSize - 6, kCellSize - 6, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c;
}

Canvas framePieceCanvas(int code) {
    Canvas c(kCellSize, kCellSize);
    // Drawn pixel by pixel from the distance to the cells, with 4 x 4 supersampling, so
    // neighbouring pieces meet seamlessly and outer corners come out round.
    const Rgba inner{1.0, 0.93, 0.70, 1};  // next to the cells
    const Rgba outer{0.85, 0.45, 0.55, 1}; // outer edge
    const Rgba rim{0.45, 0.18, 0.32, 1};
    for (int py = 0; py < kCellSize; ++py) {
        for (int px = 0; px < kCellSize; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double x = px + (sx + 0.5) / 4, y = py + (sy + 0.5) / 4;
                    const double d = distanceToCells(code, x, y);
                    if (d <= 0 || d > kBand) {
                        continue;
                    }
                    const double t = d / kBand;
                    Rgba col = t > 0.78 ? rim : mix(inner, outer, t / 0.78);
                    r += col.r;
                    g += col.g;
                    b += col.b;
                    a += 1;
                }
            }
            if (a == 0) {
                continue;
            }
            const double alpha = a / 16.0;
            auto chan = [&](double v) { return std::uint32_t(std::lround(v / 16.0 * 255)); };
            const std::uint32_t A = std::uint32_t(std::lround(alpha * 255));
            c.setPixel(px, py, (A << 24) | (chan(r) << 16) | (chan(g) << 8) | chan(b));
        }
    }
    return c;
}

} // namespace assetgen
