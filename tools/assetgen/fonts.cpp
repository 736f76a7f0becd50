/*
 * Draws and measures text through cairo with faces that FreeType loads from fixed paths. The faces
 * sit in one shared set, which openFonts fills and closeFonts empties; in between, measuring and
 * drawing only read it. Both go through selectFont, so they share the same hinting settings, and a
 * face that is not open yields zero extents or no drawing instead of a crash.
 */
#include "tools/assetgen/fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>

namespace assetgen {

namespace {

// Indexed by the numeric value of FontFace, so the order must match the enumerators: SansBold 0,
// Sans 1, CondensedBold 2. The faces array in FontSet uses the same index and needs the same
// length.
constexpr std::array<const char*, 3> kFontFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
};

// Cairo identifies user data by the address of its key, so the contents do not matter.
const cairo_user_data_key_t kFaceKey{};

// One FreeType library and its faces for the whole run, opened before the worker
// threads start and closed after they end; cairo-ft locks a face while it uses it.
struct FontSet {
    // A non-null library marks the set as open.
    FT_Library library = nullptr;
    std::array<cairo_font_face_t*, 3> faces{};
};

FontSet& fontSet() {
    static FontSet set;
    return set;
}

void setSource(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

} // namespace

const char* fontFilePath(FontFace face) {
    return kFontFiles[std::size_t(face)];
}

bool openFonts() {
    FontSet& set = fontSet();
    if (set.library) {
        return true;
    }
    if (FT_Init_FreeType(&set.library) != 0) {
        set.library = nullptr;
        std::fprintf(stderr, "assetgen: cannot start FreeType\n");
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < kFontFiles.size(); ++i) {
        FT_Face ft = nullptr;
        if (FT_New_Face(set.library, kFontFiles[i], 0, &ft) != 0) {
            std::fprintf(stderr, "assetgen: cannot load font %s\n", kFontFiles[i]);
            ok = false;
            // Carrying on after a failure gets each unloadable file its own log line. The slot
            // stays null, which selectFont reports as false.
            continue;
        }
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
        // Cairo does not take ownership of the FT_Face. Tying FT_Done_Face to the cairo face
        // releases it only when the last cairo reference goes, which can be later than closeFonts
        // dropping its own.
        cairo_font_face_set_user_data(cf, &kFaceKey, ft,
                                      [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
        set.faces[i] = cf;
    }
    return ok;
}

// Call this only when no contexts or other cairo objects are left, because resetting cairo's
// static data requires that. The order matters: FT_Done_FreeType also destroys faces still open,
// so a later FT_Done_Face on one of them would touch freed memory.
void closeFonts() {
    FontSet& set = fontSet();
    for (cairo_font_face_t*& f : set.faces) {
        if (f) {
            cairo_font_face_destroy(f);
            f = nullptr;
        }
    }
    // Cairo's font caches hold the last references; emptying them frees the faces
    // before their library goes.
    cairo_debug_reset_static_data();
    if (set.library) {
        FT_Done_FreeType(set.library);
        set.library = nullptr;
    }
}

bool selectFont(cairo_t* cr, FontFace face, double size) {
    cairo_font_face_t* f = fontSet().faces[std::size_t(face)];
    if (!f) {
        return false;
    }
    cairo_set_font_face(cr, f);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, outlines and advances scale in proportion to the size, which the single
    // shrink step in drawText relies on.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    // The context keeps its own copy of the options, so they can go at once.
    cairo_font_options_destroy(options);
    return true;
}

TextExtent measureText(cairo_t* cr, const std::string& text, FontFace face, double size) {
    TextExtent out;
    // Save and restore keep the caller's font and options unchanged by a measurement.
    cairo_save(cr);
    if (selectFont(cr, face, size)) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        out = {e.width, e.height, e.x_bearing, e.y_bearing, e.x_advance};
    }
    cairo_restore(cr);
    return out;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style,
              double maxWidth) {
    TextExtent e = measureText(cr, text, style.face, style.size);
    // One proportional step is enough: ink 300 wide with no outline and a maxWidth of 150 gives
    // scale 0.5, so size 32 becomes 16. The test on e.width leaves out empty text and unopened
    // faces. The style is a by-value copy, so the caller's stays as it was.
    if (maxWidth > 0 && e.width + style.outlineWidth > maxWidth && e.width > 0) {
        const double scale = maxWidth / (e.width + style.outlineWidth);
        style.size *= scale;
        style.outlineWidth *= scale;
        e = measureText(cr, text, style.face, style.size);
    }
    cairo_save(cr);
    if (!selectFont(cr, style.face, style.size)) {
        cairo_restore(cr);
        return;
    }
    // Bearings lead from the text origin to the ink box's top left corner, so subtracting them
    // centres the ink, not the advance. With cx 100, width 40 and xBearing 3, x is 77 and the ink
    // spans 80 to 120. yBearing is usually negative: cy 50, height 20 and yBearing -18 put the
    // baseline at 58 and the ink from 40 to 60.
    const double x = cx - e.width / 2 - e.xBearing;
    const double y = cy - e.height / 2 - e.yBearing;
    if (style.shadow) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + style.size * 0.04, y + style.size * 0.07);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    // cairo_save does not cover the current path, so a path the caller had begun is lost here.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0) {
        setSource(cr, style.outline);
        // A stroke is centred on the contour, so half of it lies inside the glyph. Doubling the
        // width leaves outlineWidth outside once the fill, drawn afterwards, covers the inner
        // half.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The gradient spans the ink box as measured after shrinking, so fill and fillBottom land on
    // its top and bottom edges.
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, cy - e.height / 2, 0, cy + e.height / 2);
    cairo_pattern_add_color_stop_rgba(grad, 0, style.fill.r, style.fill.g, style.fill.b,
                                      style.fill.a);
    cairo_pattern_add_color_stop_rgba(grad, 1, style.fillBottom.r, style.fillBottom.g,
                                      style.fillBottom.b, style.fillBottom.a);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
    cairo_restore(cr);
}

} // namespace assetgen
