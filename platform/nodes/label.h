// Text labels: bitmap-font labels from AngelCode .fnt text files with their page
// images, and TrueType labels rendered with FreeType at a size and colour. Both
// measure their content size from the text and lay it out with an alignment.
#pragma once

#include "platform/engine/node.h"
#include "platform/render/texture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };

class Label : public Node {
public:
    // nullptr (reported as a missing font) when the .fnt or its page cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment align = TextHAlignment::Left,
                                   int maxLineWidth = 0, const Vec2& imageOffset = Vec2());
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment align = TextHAlignment::Left);
    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextHAlignment a);
    TextHAlignment getAlignment() const { return align_; }
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return textColor_; }
    // TrueType size in points (bitmap labels keep the font's own size).
    float getTTFSize() const { return ttfSize_; }

    void draw(Renderer& renderer, const DrawContext& ctx) override;

    struct Glyph {
        Rect rect;     // in the page texture, pixels
        Vec2 offset;   // from the pen position to the glyph's top-left, pixels
        float advance; // pen advance
        int page;
    };
    struct Font; // a loaded bitmap font or a TrueType face at one size

private:
    // A new, centred label with the font `load` gives; nullptr, reported once as a
    // missing font, when it gives none.
    static Label* withFont(const std::string& fontFile,
                           const std::function<std::shared_ptr<Font>()>& load);
    void relayout();
    struct Placed {
        Rect rect;
        Vec2 pos; // bottom-left in label coordinates
        int page;
    };
    std::shared_ptr<Font> font_;
    std::string text_;
    TextHAlignment align_ = TextHAlignment::Left;
    Color4B textColor_{255, 255, 255, 255};
    float ttfSize_ = 0.0f;
    bool isTTF_ = false;
    int maxLineWidth_ = 0;         // wrap width of bitmap labels (0 = no wrapping)
    Size dimensions_;              // fixed box of TrueType labels (0 = fit the text)
    RefPtr<Texture2D> ttfTexture_; // a TrueType label's text, rendered once per change
    std::vector<Placed> placed_;
};

} // namespace engine
