// A push button with normal, pressed and disabled pictures, each from an image file
// or a sprite frame. Without a pressed picture the pressed look is a slight zoom.
#pragma once

#include "platform/ui/widget.h"

#include <string>

namespace engine {
class Sprite;
}

namespace engine::ui {

class Button : public Widget {
public:
    // nullptr (reported as missing) when the normal picture does not resolve.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::Local);
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    Sprite* getRendererNormal() const { return normal_; }
    // The picture currently shown.
    Sprite* getShownRenderer() const;

protected:
    void onPressStateChanged() override;

private:
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
};

} // namespace engine::ui
