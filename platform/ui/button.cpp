// Button: three pictures as child sprites of the button, one shown at a time.
#include "platform/ui/button.h"

#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"

namespace engine::ui {

// Both steps live in makeAutoreleased and init: init returns false when the normal picture is
// missing, while a missing pressed or disabled picture does not stop creation.
Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    return makeAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled, TextureResType type) {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    loadTextureNormal(normal, type);
    // normal_ starts null and loadPicture hands back the old pointer on a miss, so null here means
    // that the required picture was not found.
    if (!normal_) {
        return false; // the caches have reported the missing name
    }
    if (!pressed.empty()) {
        loadTexturePressed(pressed, type);
    }
    if (!disabled.empty()) {
        loadTextureDisabled(disabled, type);
    }
    return true;
}

// Returns the sprite the caller must store. On a miss that is `old`, so it is null only when there
// was no earlier picture. The old child is removed only once its replacement exists, so a failed
// load leaves the button as it was.
Sprite* Button::loadPicture(Sprite* old, const std::string& name, TextureResType type, int z) {
    Sprite* sprite = type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(name)
                                                   : Sprite::create(name);
    if (!sprite) {
        return old; // keep the previous picture; the miss is logged once
    }
    if (old) {
        removeChild(old, true);
    }
    addChild(sprite, z);
    return sprite;
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normal_ = loadPicture(normal_, name, type, 0);
    if (normal_) {
        // The normal picture alone sets the button's size; the other two are centred in it. The
        // size must be set before onPressStateChanged, which works out the centre from it.
        setContentSize(normal_->getContentSize());
    }
    onPressStateChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressed_ = loadPicture(pressed_, name, type, 0);
    // A newly added sprite has to be hidden or shown to suit the current state, or it would be
    // drawn together with the normal picture.
    onPressStateChanged();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabled_ = loadPicture(disabled_, name, type, 0);
    onPressStateChanged();
}

bool Button::setTitle(const std::string& text, const std::string& ttfFile, float fontSize) {
    Label* label = Label::createWithTTF(text, ttfFile, fontSize);
    if (!label) {
        return false;
    }
    // The previous title goes only after the new label was made, so a bad font keeps the old text.
    // Layer 1 puts the title above the pictures, which are at 0.
    if (title_) {
        removeChild(title_, true);
    }
    title_ = label;
    addChild(title_, 1);
    onPressStateChanged();
    return true;
}

// Disabled wins over pressed. A missing picture falls through to the next choice, ending at the
// normal one.
Sprite* Button::getShownRenderer() const {
    if (!enabled_ && disabled_) {
        return disabled_;
    }
    if (highlighted_ && pressed_) {
        return pressed_;
    }
    return normal_;
}

void Button::onPressStateChanged() {
    Sprite* shown = getShownRenderer();
    const Vec2 centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    for (Sprite* s : {normal_, pressed_, disabled_}) {
        if (s) {
            s->setVisible(s == shown);
            s->setPosition(centre);
            // Each scale is reset on every call, which is what undoes the zoom when the press
            // ends.
            s->setScale(1.0f);
        }
    }
    const bool zoom = normal_ && shown == normal_ && highlighted_ && !pressed_;
    if (zoom) {
        normal_->setScale(kPressedZoom);
    }
    if (title_) {
        title_->setPosition(centre);
        title_->setScale(zoom ? kPressedZoom : 1.0f);
    }
}

} // namespace engine::ui
