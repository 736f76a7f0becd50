// The fonts behind Label: a bitmap font read from an AngelCode .fnt text file with its
// page textures, or a TrueType face opened with FreeType at one pixel size. Loaded
// fonts are shared by every label that asks for the same file (and size).
#pragma once

#include "platform/base/ref.h"
#include "platform/nodes/label.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One rendered TrueType glyph: coverage bytes, row by row, top to bottom.
struct TTFGlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0; // from the pen on the baseline to the bitmap's top-left
    float advance = 0;
    std::vector<std::uint8_t> coverage;
};

struct Label::Font {
    bool ttf = false;
    float lineHeight = 0;
    // Bitmap font.
    float base = 0;
    std::map<std::uint32_t, Glyph> glyphs;
    std::map<std::pair<std::uint32_t, std::uint32_t>, float> kerning;
    std::vector<RefPtr<Texture2D>> pages;
    // TrueType face (opaque FreeType state) and the ascender in pixels.
    struct Face;
    std::unique_ptr<Face> face;
    float ascender = 0;
    // Where nothing is drawn, each character is rendered once for the font's life:
    // every label laid out in it (a level end's panel, each time) measures from these.
    // Main thread only.
    mutable std::map<std::uint32_t, TTFGlyphBitmap> renderedGlyphs;

    Font();
    ~Font();
    // TrueType: renders one character; false when the face has no outline for it.
    bool renderGlyph(std::uint32_t codepoint, TTFGlyphBitmap& out) const;
    float ttfKerning(std::uint32_t left, std::uint32_t right) const;
};

// nullptr (with a log line naming the file) when the file is missing or broken.
std::shared_ptr<Label::Font> loadBitmapFont(const std::string& fntFile);
std::shared_ptr<Label::Font> loadTrueTypeFont(const std::string& ttfFile, float pixelSize);

// Decodes one UTF-8 character at `i` and moves past it (malformed bytes read as U+FFFD).
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i);

} // namespace engine
