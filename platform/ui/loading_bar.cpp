// LoadingBar: the picture's texture rectangle is cut to the percentage, from the left
// edge (left to right) or from the right edge.
#include "platform/ui/loading_bar.h"

#include "platform/nodes/sprite.h"

#include <algorithm>

namespace engine::ui {

LoadingBar* LoadingBar::create(const std::string& texture, float percent) {
    return create(texture, TextureResType::Local, percent);
}

LoadingBar* LoadingBar::create(const std::string& texture, TextureResType type, float percent) {
    return makeAutoreleased<LoadingBar>(texture, type, percent);
}

bool LoadingBar::init(const std::string& texture, TextureResType type, float percent) {
    if (!Widget::init()) {
        return false;
    }
    bar_ = type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(texture)
                                         : Sprite::create(texture);
    if (!bar_) {
        return false; // reported by the caches
    }
    // Kept because updateBar shortens the sprite's own rectangle; each cut starts from this full
    // one, so the bar can grow again.
    fullRect_ = bar_->getTextureRect();
    setContentSize(fullRect_.size);
    addChild(bar_);
    setPercent(percent);
    return true;
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    updateBar();
}

void LoadingBar::setDirection(Direction d) {
    direction_ = d;
    updateBar();
}

// With a 200 wide picture at 25 percent, 50 is shown. Left to right keeps the texture's left 50
// and pins the sprite's left edge at 0. Right to left starts the cut 150 further into the texture
// and pins the right edge at 200, so the visible part stays where it lies in the full picture.
void LoadingBar::updateBar() {
    // The setters may be called before init has made the sprite; the stored percentage and
    // direction are applied later, when init calls setPercent.
    if (!bar_) {
        return;
    }
    const float shown = fullRect_.size.width * percent_ / 100.0f;
    Rect r = fullRect_;
    r.size.width = shown;
    if (direction_ == Direction::LeftToRight) {
        bar_->setAnchorPoint(Vec2(0, 0));
        bar_->setPosition(Vec2(0, 0));
    } else {
        r.origin.x = fullRect_.maxX() - shown;
        bar_->setAnchorPoint(Vec2(1, 0));
        bar_->setPosition(Vec2(fullRect_.size.width, 0));
    }
    bar_->setTextureRect(r);
}

} // namespace engine::ui
