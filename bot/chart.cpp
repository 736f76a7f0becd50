// The difficulty chart, drawn with cairo: win rate (0 to 100 %) against the level
// number, every island of 48 levels on its own shade, one line per policy.
#include "bot/report.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <string>

namespace bot {

namespace {

// The margins leave a plot of 1100 by 380 pixels, from x 70 to 1170 and y 40 to 420. The bottom
// margin must hold the level numbers, the legend and the axis title.
constexpr int kWidth = 1200;
constexpr int kHeight = 480;
constexpr double kLeft = 70, kRight = 30, kTop = 40, kBottom = 60;
constexpr int kLevelsPerIsland = 48;

struct Rgb {
    double r, g, b;
};
// Indexed by the island loop in drawChart, so its length must match that loop's bound of 4.
constexpr Rgb kIslandShades[] = {
    {0.90, 0.96, 1.00}, {0.93, 1.00, 0.90}, {1.00, 0.96, 0.88}, {0.97, 0.92, 1.00}};
constexpr Rgb kGreedyColour{0.10, 0.35, 0.80};
constexpr Rgb kRandomColour{0.90, 0.45, 0.10};
constexpr Rgb kPlayerColour{0.15, 0.60, 0.25};
constexpr Rgb kSearchColour{0.55, 0.15, 0.60};

const Rgb& colourOf(Policy p) {
    switch (p) {
    case Policy::Greedy:
        return kGreedyColour;
    case Policy::Random:
        return kRandomColour;
    case Policy::Player:
        return kPlayerColour;
    case Policy::Search:
        return kSearchColour;
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can still
    // warn when a new policy has no colour.
    return kGreedyColour;
}

// The share `align` of the text's width is moved left of x: 0 starts at x, 0.5 centres on it, 1
// ends there. y is the baseline, not the top.
void text(cairo_t* cr, double x, double y, const std::string& s, double align = 0.0) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - align * e.width, y);
    cairo_show_text(cr, s.c_str());
}

} // namespace

// Returns false with cairo's message in `error` if the PNG can't be written; on success `error` is
// left untouched.
bool drawChart(const Report& report, const std::string& path, std::string& error) {
    // 0 means no level seen yet, so level numbers must start at 1. An empty report becomes the
    // range 1 to 1 and still gives a chart, without lines.
    int first = 0, last = 0;
    for (const LevelStats& s : report.levels) {
        first = first == 0 ? s.level : std::min(first, s.level);
        last = std::max(last, s.level);
    }
    if (first == 0) {
        first = last = 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    // A double, so that the division in xOf keeps its fraction.
    const double span = std::max(1, last - first);
    auto xOf = [&](double level) {
        return last == first ? kLeft + plotW / 2 : kLeft + (level - first) / span * plotW;
    };
    // Cairo's y grows downwards, hence 1 - rate: a rate of 0.75 lands at 40 + 0.25 * 380 = 135.
    auto yOf = [&](double rate) { return kTop + (1.0 - rate) * plotH; };
    // Half the distance between two levels, so neighbouring island bands meet midway between
    // levels 48 and 49. A single level gets the whole width.
    const double half = last == first ? plotW / 2 : plotW / span / 2;

    // Islands: levels 1-48, 49-96, 97-144, 145-192.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    for (int island = 0; island < 4; ++island) {
        // Clips the island to the levels shown: for 40 to 60, island 1 covers 40-48, island 2
        // covers 49-60, and the others have lo > hi and are skipped.
        const int lo = std::max(first, island * kLevelsPerIsland + 1);
        const int hi = std::min(last, (island + 1) * kLevelsPerIsland);
        if (lo > hi) {
            continue;
        }
        const Rgb& shade = kIslandShades[island];
        cairo_set_source_rgb(cr, shade.r, shade.g, shade.b);
        const double x0 = std::max(kLeft, xOf(lo) - half);
        const double x1 = std::min(kLeft + plotW, xOf(hi) + half);
        cairo_rectangle(cr, x0, kTop, x1 - x0, plotH);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
        text(cr, (x0 + x1) / 2, kTop - 8, "island " + std::to_string(island + 1), 0.5);
    }

    // Axes and grid.
    cairo_set_line_width(cr, 1);
    for (int pct = 0; pct <= 100; pct += 25) {
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_move_to(cr, kLeft, yOf(pct / 100.0));
        cairo_line_to(cr, kLeft + plotW, yOf(pct / 100.0));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, kLeft - 8, yOf(pct / 100.0) + 4, std::to_string(pct) + "%", 1.0);
    }
    // For levels 1 to 192 the span is 191, so the labels are 1, 13, 25 up to 181, and the last
    // level is always added.
    const int stepLevels = span > 60 ? 12 : span > 20 ? 5 : 1;
    for (int level = first; level <= last; ++level) {
        if ((level - first) % stepLevels != 0 && level != last) {
            continue;
        }
        text(cr, xOf(level), kTop + plotH + 18, std::to_string(level), 0.5);
    }
    text(cr, kLeft + plotW / 2, kHeight - 14, "level", 0.5);
    text(cr, 12, kTop - 8, "win rate");

    // One line per policy, a dot per level.
    std::map<Policy, std::vector<const LevelStats*>> byPolicy;
    for (const LevelStats& s : report.levels) {
        // The pointers refer into report.levels, which must stay unchanged while drawing. Points
        // are joined in the report's order, so each policy's levels should come in ascending
        // order.
        byPolicy[s.policy].push_back(&s);
    }
    double legendX = kLeft + 10;
    for (const auto& [policy, stats] : byPolicy) {
        const Rgb& c = colourOf(policy);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, 2.5);
        bool started = false;
        for (const LevelStats* s : stats) {
            if (!started) {
                cairo_move_to(cr, xOf(s->level), yOf(s->winRate));
                started = true;
            } else {
                cairo_line_to(cr, xOf(s->level), yOf(s->winRate));
            }
        }
        // Stroking also clears the path, so the dots start afresh. A policy with one level has no
        // line segment and shows only its dot.
        cairo_stroke(cr);
        for (const LevelStats* s : stats) {
            cairo_arc(cr, xOf(s->level), yOf(s->winRate), 3.5, 0, 6.2832);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, legendX, kTop + plotH + 30, 24, 4);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, legendX + 30, kTop + plotH + 36, policyName(policy));
        legendX += 110;
    }

    // The surface holds its own reference and outlives the context. Both must be gone before the
    // static data is reset below.
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The labels' font came through fontconfig: hand back what cairo and fontconfig
    // keep for the process, so the chart leaves nothing behind (the next one loads again).
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace bot
