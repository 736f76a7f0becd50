// The colours of the whole asset set in one place, so pieces, icons, splashes, beams and
// panels share one look: five piece colours plus the panel, wood and text tones.
#pragma once

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba mix(Rgba x, Rgba y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
constexpr Rgba withAlpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}
constexpr Rgba lighter(Rgba c, double t) {
    return mix(c, Rgba{1, 1, 1, c.a}, t);
}
constexpr Rgba darker(Rgba c, double t) {
    return mix(c, Rgba{0, 0, 0, c.a}, t);
}

namespace colors {
inline constexpr Rgba white{1, 1, 1, 1};
inline constexpr Rgba black{0, 0, 0, 1};
inline constexpr Rgba ink{0.23, 0.12, 0.20, 1}; // outlines and dark text
inline constexpr Rgba gold{1.0, 0.80, 0.20, 1};
inline constexpr Rgba wood{0.62, 0.36, 0.18, 1};
inline constexpr Rgba cream{1.0, 0.95, 0.84, 1};
inline constexpr Rgba panelPink{0.98, 0.55, 0.72, 1};
inline constexpr Rgba panelViolet{0.55, 0.28, 0.70, 1};
inline constexpr Rgba sea{0.10, 0.62, 0.82, 1};
inline constexpr Rgba deepSea{0.05, 0.30, 0.58, 1};
inline constexpr Rgba sky{0.55, 0.85, 1.0, 1};
inline constexpr Rgba sand{0.98, 0.86, 0.58, 1};
inline constexpr Rgba grass{0.38, 0.78, 0.30, 1};
inline constexpr Rgba ice{0.70, 0.90, 1.0, 1};
inline constexpr Rgba stone{0.56, 0.54, 0.58, 1};
inline constexpr Rgba green{0.30, 0.80, 0.35, 1};
} // namespace colors

// Piece colours 1 orange, 2 yellow, 3 purple, 4 blue, 5 red; anything else is a soft
// white (cleared pieces, stones, the colour bomb's rainbow beam base).
constexpr Rgba pieceColor(int color) {
    switch (color) {
    case 1:
        return {1.00, 0.55, 0.10, 1};
    case 2:
        return {1.00, 0.84, 0.12, 1};
    case 3:
        return {0.62, 0.30, 0.88, 1};
    case 4:
        return {0.16, 0.56, 1.00, 1};
    case 5:
        return {0.92, 0.14, 0.26, 1};
    case 6:
        return {0.85, 0.10, 0.20, 1}; // cherries
    case 7:
        return {0.62, 0.40, 0.20, 1}; // acorn
    case 8:
        return {1.00, 0.78, 0.18, 1}; // golden coin
    case 12:
        return {0.45, 0.26, 0.16, 1}; // chocolate colour bomb
    default:
        return {1.0, 0.97, 0.88, 1};
    }
}

} // namespace assetgen
