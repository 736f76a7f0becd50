/*
 * Lays out text in a bitmap or TrueType font and draws it as textured quads. A change of text or
 * alignment runs relayout(), which breaks the text into lines with pen positions, sets the content
 * size and fills placed_: one entry per visible glyph for a bitmap font, or one entry covering a
 * freshly rendered texture for TrueType. draw() turns those entries into quads and applies colour
 * and opacity there, so changing these needs no new layout. The font must be set before the first
 * setString(), since relayout() places nothing without it.
 */
#include "platform/nodes/label.h"

#include "platform/assets/asset_check.h"
#include "platform/engine/director.h"
#include "platform/nodes/label_font.h"
#include "platform/render/quad_builder.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine {

namespace {

float alignFactor(TextHAlignment a) {
    switch (a) {
    case TextHAlignment::Center:
        return 0.5f;
    case TextHAlignment::Right:
        return 1.0f;
    case TextHAlignment::Left:
        break;
    }
    return 0.0f;
}

// chars and pens run in parallel, one pen for each character, so an index into one is valid in the
// other.
struct LaidLine {
    std::vector<std::uint32_t> chars;
    std::vector<float> pens; // pen x before each character
    float width = 0;         // pen advance extent
};

// Advances and kerning of the font's characters; TrueType glyphs are rendered once per
// layout and kept for drawing.
class GlyphMetrics {
public:
    // Where nothing is drawn the glyphs are kept with the font (the headless runs lay out
    // the same panels hundreds of times); a window keeps them for one layout only.
    explicit GlyphMetrics(const Label::Font& font)
        : font_(font), glyphs_(Director::framesAreDrawn() ? own_ : font.renderedGlyphs) {}

    // A character the bitmap font lacks takes no width, and placeBitmapGlyphs skips it too, so it
    // leaves no gap. For TrueType, measuring already renders the glyph, which drawing then finds
    // in the cache.
    float advance(std::uint32_t cp) {
        if (font_.ttf) {
            return ttfGlyph(cp).advance;
        }
        auto it = font_.glyphs.find(cp);
        return it == font_.glyphs.end() ? 0.0f : it->second.advance;
    }

    // The pair is ordered, left character first; a pair the bitmap font does not list adds
    // nothing.
    float kerning(std::uint32_t a, std::uint32_t b) const {
        if (font_.ttf) {
            return font_.ttfKerning(a, b);
        }
        auto it = font_.kerning.find({a, b});
        return it == font_.kerning.end() ? 0.0f : it->second;
    }

    // The returned reference stays good while more glyphs are added, because a std::map does not
    // move its elements. A glyph that fails to render is stored blank, so it is not tried again.
    const TTFGlyphBitmap& ttfGlyph(std::uint32_t cp) {
        auto& rendered = glyphs_;
        auto it = rendered.find(cp);
        if (it == rendered.end()) {
            TTFGlyphBitmap g;
            if (!font_.renderGlyph(cp, g)) {
                g = TTFGlyphBitmap{};
            }
            it = rendered.emplace(cp, std::move(g)).first;
        }
        return it->second;
    }

    // The pen position of each character on one line, and the line's width.
    LaidLine layLine(const std::vector<std::uint32_t>& chars) {
        LaidLine line;
        line.chars = chars;
        float pen = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (i > 0) {
                // Kerning is added before the pen is stored, so it moves this character and all
                // after it. Advances of 10 and 8 with a kerning of -1 give pens 0 and 9 and a
                // width of 17.
                pen += kerning(chars[i - 1], chars[i]);
            }
            line.pens.push_back(pen);
            pen += advance(chars[i]);
        }
        line.width = pen;
        return line;
    }

private:
    const Label::Font& font_;
    std::map<std::uint32_t, TTFGlyphBitmap> own_;
    // May refer to this object's own own_, so a copy would still point into the original; pass the
    // metrics by reference.
    std::map<std::uint32_t, TTFGlyphBitmap>& glyphs_;
};

// Splits the text on "\n", then wraps greedily at spaces when a wrap width is set (one
// long word stays on its line).
std::vector<LaidLine> layOutLines(const std::string& text, float wrap, GlyphMetrics& metrics) {
    std::vector<LaidLine> lines;
    // Empty text has no lines and so no height, whereas a lone "\n" gives two empty lines.
    if (text.empty()) {
        return lines;
    }
    // Takes its characters by value because it eats them from the front as it wraps.
    auto finishLine = [&](std::vector<std::uint32_t> chars) {
        while (wrap > 0) {
            LaidLine laid = metrics.layLine(chars);
            if (laid.width <= wrap) {
                break;
            }
            std::size_t cut = std::string::npos;
            // The last space that fits wins. The search starts at 1, as a cut at 0 would put out
            // an empty line. With a wrap of 50 and 10 per character, "abc def" is 70 wide; its
            // space has pen 30, so "abc" is put out and "def", 30 wide, ends the loop.
            for (std::size_t i = 1; i < chars.size(); ++i) {
                if (chars[i] == ' ' && laid.pens[i] <= wrap) {
                    cut = i;
                }
            }
            if (cut == std::string::npos) {
                break;
            }
            lines.push_back(metrics.layLine({chars.begin(), chars.begin() + std::ptrdiff_t(cut)}));
            // The space at the cut goes too, so it does not indent the next line. At least two
            // characters leave on each pass, so the loop ends.
            chars.erase(chars.begin(), chars.begin() + std::ptrdiff_t(cut) + 1);
        }
        lines.push_back(metrics.layLine(chars));
    };
    std::vector<std::uint32_t> current;
    // No step in the loop header: nextCodepoint moves i past the bytes it reads.
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = nextCodepoint(text, i);
        if (cp == '\n') {
            finishLine(current);
            current.clear();
        } else {
            current.push_back(cp);
        }
    }
    // The last line has no "\n" to end it; text that ends in one gets an empty line here, which
    // counts in the height.
    finishLine(current);
    return lines;
}

// The label's content size: the widest line by the lines' height, or the fixed box of
// a TrueType label where it has one.
Size textSize(const std::vector<LaidLine>& lines, const Label::Font& font, const Size& box) {
    float textWidth = 0;
    for (const auto& l : lines) {
        textWidth = std::max(textWidth, l.width);
    }
    Size size(std::ceil(textWidth), font.lineHeight * float(lines.size()));
    // The two sides are independent: a box with a width and a height of 0 keeps the width and
    // takes its height from the lines.
    if (font.ttf && box.width > 0) {
        size.width = box.width;
    }
    if (font.ttf && box.height > 0) {
        size.height = box.height;
    }
    return size;
}

// Bitmap font: hands each visible glyph's page rectangle and bottom-left position.
template <typename Emit>
void placeBitmapGlyphs(const std::vector<LaidLine>& lines, const Label::Font& font,
                       const Size& size, float factor, Emit emit) {
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const LaidLine& line = lines[li];
        // Positions count up from the label's bottom, glyph offsets down from the line's top. With
        // two lines of 20 the tops are 40 and 20; a glyph 12 high with offset 3 on the first has
        // its bottom at 40 - 3 - 12 = 25.
        const float top = size.height - float(li) * font.lineHeight;
        const float shift = std::floor((size.width - line.width) * factor);
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            auto it = font.glyphs.find(line.chars[i]);
            // Characters without a picture are skipped here; their advance is already in the pens
            // of those that follow.
            if (it == font.glyphs.end() || it->second.rect.size.width <= 0 ||
                it->second.rect.size.height <= 0) {
                continue;
            }
            const Label::Glyph& g = it->second;
            emit(g.rect,
                 Vec2(shift + line.pens[i] + g.offset.x, top - g.offset.y - g.rect.size.height),
                 g.page);
        }
    }
}

// TrueType: the whole text drawn into one white image of the label's size whose alpha is the
// glyphs' coverage (where glyphs overlap, the stronger coverage wins).
std::vector<std::uint8_t> renderTrueTypeText(const std::vector<LaidLine>& lines,
                                             const Label::Font& font, GlyphMetrics& metrics,
                                             const Size& size, float factor) {
    const int w = int(size.width), h = int(size.height);
    std::vector<std::uint8_t> alpha(std::size_t(w) * std::size_t(h), 0);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const LaidLine& line = lines[li];
        const float shift = std::floor((size.width - line.width) * factor);
        // Image rows count down from the top, unlike the bitmap placement. With a line height of
        // 20 and an ascender of 15, the second baseline is row 35, and a glyph whose top is 11
        // starts at row 24.
        const int baseline = int(float(li) * font.lineHeight + font.ascender);
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            const TTFGlyphBitmap& g = metrics.ttfGlyph(line.chars[i]);
            const int x0 = int(std::lround(shift + line.pens[i])) + g.left;
            const int y0 = baseline - g.top;
            for (int y = 0; y < g.height; ++y) {
                const int ty = y0 + y;
                // Text can be larger than a fixed box, and glyphs can reach past their advance;
                // whatever falls outside the image is cut off, as it would otherwise write beyond
                // the buffer.
                if (ty < 0 || ty >= h) {
                    continue;
                }
                for (int x = 0; x < g.width; ++x) {
                    const int tx = x0 + x;
                    if (tx < 0 || tx >= w) {
                        continue;
                    }
                    std::uint8_t& dst = alpha[std::size_t(ty) * std::size_t(w) + std::size_t(tx)];
                    dst = std::max(
                        dst, g.coverage[std::size_t(y) * std::size_t(g.width) + std::size_t(x)]);
                }
            }
        }
    }
    std::vector<std::uint8_t> rgba(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // White with its alpha multiplied in has the coverage in all four channels, which matches
        // the premultiplied colour draw() puts on the quad.
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = alpha[i];
    }
    return rgba;
}

} // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment align, int maxLineWidth, const Vec2&) {
    Label* label = withFont(fntFile, [&] { return loadBitmapFont(fntFile); });
    if (!label) {
        return nullptr;
    }
    // Alignment and wrap width are set before setString(), whose layout reads them. A negative
    // width counts as 0, which means no wrapping.
    label->align_ = align;
    label->maxLineWidth_ = std::max(0, maxLineWidth);
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment align) {
    Label* label = withFont(fontFile, [&] { return loadTrueTypeFont(fontFile, fontSize); });
    if (!label) {
        return nullptr;
    }
    // The box must be in place before setString(): its width is both the wrap width and the
    // label's width.
    label->isTTF_ = true;
    label->ttfSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->align_ = align;
    label->setString(text);
    return label;
}

// A font already reported missing is refused before load runs. The label comes back autoreleased,
// so a caller that keeps it must retain it.
Label* Label::withFont(const std::string& fontFile,
                       const std::function<std::shared_ptr<Font>()>& load) {
    if (wasReportedMissing(AssetKind::Font, fontFile)) {
        return nullptr;
    }
    std::shared_ptr<Font> font = load();
    if (!font) {
        reportMissingAsset(AssetKind::Font, fontFile);
        return nullptr;
    }
    Label* label = makeAutoreleased<Label>();
    if (!label) {
        return nullptr;
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->font_ = std::move(font);
    return label;
}

void Label::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void Label::setAlignment(TextHAlignment a) {
    align_ = a;
    relayout();
}

void Label::setTextColor(const Color4B& c) {
    textColor_ = c;
}

void Label::relayout() {
    // The old result is dropped first, so the early returns below leave nothing of the previous
    // text to draw.
    placed_.clear();
    ttfTexture_ = nullptr;
    if (!font_) {
        return;
    }
    const Font& font = *font_;
    GlyphMetrics metrics(font);
    const float wrap = font.ttf ? dimensions_.width : float(maxLineWidth_);
    const std::vector<LaidLine> lines = layOutLines(text_, wrap, metrics);
    const Size size = textSize(lines, font, dimensions_);
    setContentSize(size);
    const float factor = alignFactor(align_);

    if (!font.ttf) {
        placeBitmapGlyphs(lines, font, size, factor, [this](const Rect& rect, Vec2 pos, int page) {
            placed_.push_back({rect, pos, page});
        });
        return;
    }
    // TrueType: the whole text is one texture of the label's size.
    const int w = int(size.width), h = int(size.height);
    // Empty text ends here with placed_ empty, and draw() then returns at once.
    if (w <= 0 || h <= 0) {
        return;
    }
    auto* texture = new Texture2D();
    texture->initWithPixels(w, h, renderTrueTypeText(lines, font, metrics, size, factor));
    ttfTexture_ = texture;
    // Drops the reference from new, after ttfTexture_ has taken its own; in the other order the
    // texture would be gone before it was kept.
    texture->release();
    placed_.push_back({Rect(0, 0, float(w), float(h)), Vec2(), 0});
}

void Label::draw(Renderer& renderer, const DrawContext& ctx) {
    if (placed_.empty()) {
        return;
    }
    // The text's alpha is scaled by the inherited opacity and rounded down: 200 at opacity 128
    // gives 100.
    const std::uint8_t alpha = std::uint8_t(textColor_.a * ctx.opacity / 255);
    const Color3B tint{std::uint8_t(textColor_.r * color_.r / 255),
                       std::uint8_t(textColor_.g * color_.g / 255),
                       std::uint8_t(textColor_.b * color_.b / 255)};
    const Color4B color = premultipliedColor(tint, alpha);
    for (const Placed& p : placed_) {
        Texture2D* texture = nullptr;
        if (isTTF_) {
            texture = ttfTexture_.get();
        } else if (p.page >= 0 && p.page < int(font_->pages.size())) {
            texture = font_->pages[std::size_t(p.page)].get();
        }
        if (!texture) {
            continue;
        }
        renderer.drawQuad(makeQuad(ctx.world, Rect(p.pos, p.rect.size), texture, p.rect, color),
                          texture, blend_);
    }
}

} // namespace engine
