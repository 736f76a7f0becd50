// The picture of a piece: a sprite from a frame of the loaded atlases that knows the
// cell it stands for and carries the touch handlers that select a piece.
#pragma once

#include "platform/engine/events.h"
#include "platform/nodes/sprite.h"

#include <string>

class MySprite : public engine::Sprite {
public:
    // nullptr when no loaded frame has the name.
    static MySprite* createWithFrameCache(const std::string& frameName);
    // Places the sprite on its cell's centre and records the cell; the tag is the colour.
    void initOptions(int color, int row, int column);
    // A freed sprite drops the selection if the selection points into it.
    ~MySprite() override;

    int boardRow = 0;
    int boardColumn = 0;

private:
    // One-at-a-time, non-swallowing touch handlers that select the piece.
    void registerTouchHandlers();
    bool onPieceTouchBegan(engine::Touch* touch, engine::Event* event);
    void onPieceTouchMovedOrEnded(engine::Touch* touch, engine::Event* event);
};
