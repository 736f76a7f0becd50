// A push button with normal, pressed and disabled pictures, each from an image file
// or a sprite frame, and an optional TrueType title. Without a pressed picture the
// pressed look is a slight zoom of the normal one.
#pragma once

#include "platform/ui/widget.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    // nullptr (reported as missing) when the normal picture does not resolve.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::Local);
    using Widget::init;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    Sprite* getRendererNormal() const { return normal_; }
    // The picture currently shown.
    Sprite* getShownRenderer() const;
    // A centred title; false (reported as a missing font) when the font cannot be used.
    bool setTitle(const std::string& text, const std::string& ttfFile, float fontSize);
    Label* getTitleRenderer() const { return title_; }
    // Scale of the normal picture while pressed, when there is no pressed picture.
    static constexpr float kPressedZoom = 1.1f;

protected:
    void onPressStateChanged() override;

private:
    // Replaces one of the three pictures; nullptr when the name does not resolve.
    Sprite* loadPicture(Sprite* old, const std::string& name, TextureResType type, int z);
    Sprite* normal_ = nullptr; // children of the button
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
};

} // namespace engine::ui
