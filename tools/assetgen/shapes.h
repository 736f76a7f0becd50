// Path and fill helpers shared by all pictures: rounded boxes, stars, hearts, gems,
// glossy candy fills, soft glows and a seeded random source for scattered details.
#pragma once

#include "tools/assetgen/palette.h"

#include <cairo.h>
#include <cstdint>

namespace assetgen {

inline constexpr double kPi = 3.14159265358979323846;

void setColor(cairo_t* cr, Rgba c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = -kPi / 2);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void gemPath(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a lit candy gradient (light top-left, dark rim), strokes a
// darker outline and lays a gloss highlight inside it. The path is consumed.
void fillCandy(cairo_t* cr, Rgba base, double cx, double cy, double radius, double outlineWidth);
// A soft round glow (radial fade to transparent).
void glow(cairo_t* cr, double cx, double cy, double radius, Rgba color);
// A panel: rounded box with a vertical gradient, a rim and an inner highlight line.
void panelBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgba top, Rgba bottom,
              Rgba rim, double rimWidth);

// Deterministic pseudo-random numbers (SplitMix64): details that look scattered but are
// the same on every build.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state_;
};

} // namespace assetgen
