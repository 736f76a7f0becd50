// A bar that shows a percentage (0 to 100) of its picture, filling left to right
// (or right to left).
#pragma once

#include "platform/base/types.h"
#include "platform/ui/widget.h"

#include <string>

namespace engine {
class Sprite;
}

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LeftToRight, RightToLeft };
    static LoadingBar* create(const std::string& texture, float percent = 0.0f);
    static LoadingBar* create(const std::string& texture, TextureResType type, float percent);
    using Widget::init;
    bool init(const std::string& texture, TextureResType type, float percent);

    // Clamped to [0, 100].
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    Sprite* getBarRenderer() const { return bar_; }

private:
    void updateBar();
    Sprite* bar_ = nullptr; // a child of the bar
    Rect fullRect_;         // the whole picture's rectangle in its texture
    float percent_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
};

} // namespace engine::ui
