// isles-contact-sheet: draws every picture file and every atlas frame of the asset set,
// each scaled into a cell over a checkerboard (so transparency shows) and labelled with
// the name the game asks for, onto one PNG.
//   isles-contact-sheet [OUT.png]   (default: contact-sheet.png)
#include "tools/assetgen/bitmap_font.h"
#include "tools/assetgen/catalogue.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/shapes.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 12;
// Pictures are fitted into a square of this side, so it bounds both width and height.
constexpr int kCell = 168; // picture area
constexpr int kLabel = 30; // label strip under it
constexpr int kGap = 8;
constexpr int kHeader = 56; // section title

// Holds the finished picture itself, so nothing is drawn a second time when the sheet is laid out.
struct Entry {
    std::string label;
    assetgen::Canvas picture;
};

struct Section {
    std::string title;
    std::vector<Entry> entries;
};

void checker(cairo_t* cr, double x, double y, double w, double h) {
    constexpr double kSquare = 12;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The loops lay whole 12-pixel squares, so an area that is not a multiple of 12 would spill
    // over its right and top or bottom edge without this clip. A 168-pixel cell takes exactly 14
    // squares each way.
    cairo_clip(cr);
    for (int j = 0; j * kSquare < h; ++j) {
        for (int i = 0; i * kSquare < w; ++i) {
            const double v = (i + j) % 2 == 0 ? 0.80 : 0.62;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * kSquare, y + j * kSquare, kSquare, kSquare);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Rounds the row count up: 13 entries give (13 + 11) / 12 = 2 rows and 56 + 2 * 206 = 468 pixels.
// An empty section has no rows and keeps just its header.
int sectionHeight(const Section& s) {
    const int rows = (int(s.entries.size()) + kColumns - 1) / kColumns;
    return kHeader + rows * (kCell + kLabel + kGap);
}

} // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "contact-sheet.png";
    if (!assetgen::openFonts()) {
        return 1;
    }
    // Every picture is drawn before the sheet exists, because the sheet's height depends on how
    // many entries each section ends up with.
    std::vector<Section> sections;
    {
        Section images{"Picture files", {}};
        for (const assetgen::PictureSpec& p : assetgen::imageFiles()) {
            images.entries.push_back({p.name, p.draw()});
        }
        for (const assetgen::PictureSpec& p : assetgen::supportImages()) {
            images.entries.push_back({p.name, p.draw()});
        }
        assetgen::BitmapFont font = assetgen::makeScoreFont("score.png");
        images.entries.push_back({"res/assets/score.png", std::move(font.page)});
        sections.push_back(std::move(images));
    }
    for (const assetgen::AtlasSpec& a : assetgen::atlases()) {
        Section s{"Frames of " + a.plist, {}};
        for (const assetgen::PictureSpec& f : a.frames) {
            s.entries.push_back({f.name, f.draw()});
        }
        sections.push_back(std::move(s));
    }

    // One gap on the left plus a gap after each column: 8 + 12 * 176 = 2120 pixels.
    const int width = kGap + kColumns * (kCell + kGap);
    int height = kGap;
    for (const Section& s : sections) {
        height += sectionHeight(s);
    }
    assetgen::Canvas sheet(width, height);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.16, 0.14, 0.22);
    cairo_paint(cr);

    assetgen::TextStyle title;
    title.face = assetgen::FontFace::SansBold;
    title.size = 30;
    title.fill = title.fillBottom = assetgen::Rgba{1, 0.9, 0.6, 1};
    assetgen::TextStyle label;
    label.face = assetgen::FontFace::Sans;
    label.size = 15;
    label.fill = label.fillBottom = assetgen::colors::white;

    int y = kGap;
    std::size_t total = 0;
    for (const Section& s : sections) {
        const std::string heading = s.title + "  (" + std::to_string(s.entries.size()) + ")";
        const double w = assetgen::measureText(cr, heading, title.face, title.size).width;
        assetgen::drawText(cr, heading, kGap + w / 2, y + kHeader / 2.0, title);
        y += kHeader;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            const Entry& e = s.entries[i];
            // Entries fill a row from left to right before the next begins: entry 13 lands in
            // column 1 of row 1, at x = 8 + 176 = 184 and 206 pixels below the first row.
            const int col = int(i) % kColumns, row = int(i) / kColumns;
            const double x0 = kGap + col * (kCell + kGap);
            const double y0 = y + row * (kCell + kLabel + kGap);
            checker(cr, x0, y0, kCell, kCell);
            // Capped at 1, so small pictures keep their real size and large ones shrink by their
            // tighter side. A 336 x 168 picture gets 0.5 and becomes 168 x 84, with 42 pixels of
            // checkerboard above and below.
            const double scale = std::min(1.0, std::min(double(kCell) / e.picture.width(),
                                                        double(kCell) / e.picture.height()));
            const double pw = e.picture.width() * scale, ph = e.picture.height() * scale;
            cairo_save(cr);
            // The translation comes before the scaling so that the centring offset stays in sheet
            // pixels. The source is set after both, since cairo fixes a pattern to the
            // transformation in force at that moment.
            cairo_translate(cr, x0 + (kCell - pw) / 2, y0 + (kCell - ph) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, e.picture.surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            assetgen::drawText(cr, e.label, x0 + kCell / 2.0, y0 + kCell + kLabel / 2.0, label,
                               kCell - 4);
            ++total;
        }
        // The header was already added above the loop, so it is taken off here. The total step
        // must equal sectionHeight, which also sized the sheet, or later sections would run past
        // its bottom edge.
        y += sectionHeight(s) - kHeader;
    }
    const bool ok = sheet.savePng(out);
    assetgen::closeFonts();
    if (!ok) {
        std::fprintf(stderr, "isles-contact-sheet: %s: cannot write PNG\n", out.c_str());
        return 1;
    }
    std::printf("isles-contact-sheet: %zu pictures on %s (%d x %d)\n", total, out.c_str(), width,
                height);
    return 0;
}
