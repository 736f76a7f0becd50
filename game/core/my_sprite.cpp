// Piece sprites: made from a loaded frame, placed on their cell.
#include "game/core/my_sprite.h"

#include "game/core/utility.h"

MySprite* MySprite::createWithFrameCache(const std::string& frameName) {
    auto* sprite = new MySprite();
    if (!sprite->initWithSpriteFrameName(frameName)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void MySprite::initOptions(int color, int row, int column) {
    setPosition(Utility::cellCentre(row, column));
    boardRow = row;
    boardColumn = column;
    setTag(color);
}
