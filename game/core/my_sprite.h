// The picture of a piece: a sprite from a frame of the loaded atlases that knows the
// cell it stands for. The board's touch handler (board_touch.h) finds it under a finger.
#pragma once

#include "platform/nodes/sprite.h"

#include <memory>
#include <string>

class MySprite : public engine::Sprite {
public:
    // nullptr when no loaded frame has the name.
    static MySprite* createWithFrameCache(const std::string& frameName);
    // Places the sprite on its cell's centre and records the cell; the tag is the colour.
    void initOptions(int color, int row, int column);
    // Expires with the sprite: a holder that must not keep the picture alive can tell
    // whether it still exists.
    std::weak_ptr<const bool> lifetime() const { return alive_; }

    int boardRow = 0;
    int boardColumn = 0;

private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
