#include "platform/assets/file_utils.h"
#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/nodes/label_font.h"

#include <cmath>
#include <ft2build.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include FT_FREETYPE_H

namespace engine {

namespace {

// The FreeType library; every open face shares ownership, so the library closes only
// after the last face, whatever order static objects are torn down in.
struct FreeTypeLibrary {
    FT_Library lib = nullptr;
    bool ok = false;
    FreeTypeLibrary() { ok = FT_Init_FreeType(&lib) == 0; }
    ~FreeTypeLibrary() {
        if (ok) {
            FT_Done_FreeType(lib);
        }
    }
};

const std::shared_ptr<FreeTypeLibrary>& freetype() {
    static const std::shared_ptr<FreeTypeLibrary> instance = std::make_shared<FreeTypeLibrary>();
    return instance;
}

} // namespace

struct Label::Font::Face {
    std::shared_ptr<FreeTypeLibrary> library; // declared first: released last
    // FreeType reads the face from this memory, shared by every size of one file.
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    FT_Face face = nullptr;
    // The body runs before the members are destroyed, so the face closes while its bytes and the
    // library still exist.
    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

// Defined here, where Face is a complete type, because destroying the pointer to it needs the full
// definition.
Label::Font::Font() = default;
Label::Font::~Font() = default;

bool Label::Font::renderGlyph(std::uint32_t codepoint, TTFGlyphBitmap& out) const {
    if (!face || !face->face) {
        return false;
    }
    FT_Face f = face->face;
    // A character the font lacks still loads, as the font's missing-glyph picture; false means
    // that loading or rendering failed.
    if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER) != 0) {
        return false;
    }
    const FT_GlyphSlot g = f->glyph;
    out.width = int(g->bitmap.width);
    out.height = int(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.advance = float(g->advance.x) / 64.0f;
    out.coverage.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    if (g->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        out.width = out.height = 0; // keep the advance, draw nothing
        out.coverage.clear();
        return true;
    }
    for (int y = 0; y < out.height; ++y) {
        // Rows can be padded, so the pitch rather than the width leads to the next one; the copy
        // in coverage has no padding.
        const unsigned char* row = g->bitmap.buffer + std::ptrdiff_t(y) * g->bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            out.coverage[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = row[x];
        }
    }
    return true;
}

float Label::Font::ttfKerning(std::uint32_t left, std::uint32_t right) const {
    if (!face || !face->face || !FT_HAS_KERNING(face->face)) {
        return 0;
    }
    FT_Vector k{0, 0};
    FT_Face f = face->face;
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right),
                       FT_KERNING_DEFAULT, &k) != 0) {
        return 0;
    }
    return float(k.x) / 64.0f;
}

namespace {

// A font lives while a label uses it. Where nothing is drawn (the bot, the runner) it
// also stays loaded once made: every level end there builds its panel's labels again,
// and reading and opening the face each time was a measurable part of a headless game.
// A window keeps its memory instead. A handful of sizes exist; past kKeptFonts, the
// kept ones no label uses are let go.
constexpr std::size_t kKeptFonts = 16;

using FontKey = std::pair<std::string, int>;

std::map<FontKey, std::weak_ptr<Label::Font>>& loadedFonts() {
    static std::map<FontKey, std::weak_ptr<Label::Font>> loaded;
    return loaded;
}

void keepFont(const FontKey& key, const std::shared_ptr<Label::Font>& font) {
    loadedFonts()[key] = font;
    if (Director::framesAreDrawn()) {
        return;
    }
    static std::vector<std::shared_ptr<Label::Font>> kept;
    if (kept.size() >= kKeptFonts) {
        std::erase_if(kept, [](const auto& f) { return f.use_count() == 1; });
    }
    kept.push_back(font);
}

// The file's bytes, read once while any size of it is loaded.
std::shared_ptr<const std::vector<unsigned char>> fontFileBytes(const std::string& path) {
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> files;
    if (auto it = files.find(path); it != files.end()) {
        if (auto bytes = it->second.lock()) {
            return bytes;
        }
    }
    auto read = FileUtils::getInstance()->getDataFromFile(path);
    if (!read || read->empty()) {
        return nullptr;
    }
    auto bytes = std::make_shared<const std::vector<unsigned char>>(std::move(*read));
    files[path] = bytes;
    return bytes;
}

} // namespace

std::shared_ptr<Label::Font> loadTrueTypeFont(const std::string& ttfFile, float pixelSize) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(ttfFile);
    const int px = std::max(1, int(std::lround(pixelSize)));
    if (path.empty()) {
        return nullptr;
    }
    const FontKey key{path, px};
    if (auto it = loadedFonts().find(key); it != loadedFonts().end()) {
        if (auto font = it->second.lock()) {
            return font;
        }
    }
    if (!freetype()->ok) {
        log("TrueType font '" + path + "': FreeType could not start");
        return nullptr;
    }
    auto bytes = fontFileBytes(path);
    if (!bytes) {
        log("TrueType font '" + path + "': cannot be read");
        return nullptr;
    }
    auto font = std::make_shared<Label::Font>();
    font->ttf = true;
    font->face = std::make_unique<Label::Font::Face>();
    font->face->library = freetype();
    font->face->bytes = std::move(bytes);
    FT_Error err = FT_New_Memory_Face(freetype()->lib, font->face->bytes->data(),
                                      FT_Long(font->face->bytes->size()), 0, &font->face->face);
    if (err != 0) {
        font->face->face = nullptr;
        log("TrueType font '" + path + "': not a readable font (FreeType error " +
            std::to_string(err) + ")");
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(font->face->face, 0, FT_UInt(px)) != 0) {
        log("TrueType font '" + path + "': cannot be sized to " + std::to_string(px) + " px");
        return nullptr;
    }
    const FT_Size_Metrics& m = font->face->face->size->metrics;
    font->lineHeight = std::ceil(float(m.height) / 64.0f);
    font->ascender = std::ceil(float(m.ascender) / 64.0f);
    keepFont(key, font);
    return font;
}

} // namespace engine
