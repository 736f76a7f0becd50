// The ray sprite of the colour bomb.
#include "game/specials/sprite_extend.h"

#include <cmath>

SpriteExtend* SpriteExtend::create() {
    return engine::makeAutoreleased<SpriteExtend>();
}

SpriteExtend* SpriteExtend::create(const std::string& file) {
    auto* sprite = new SpriteExtend();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

float SpriteExtend::rotateNodeToPoint(const engine::Vec2& point) {
    // Degrees, clockwise as the engine measures rotation: turns the sprite, which
    // extends towards negative x from its anchor, to point at `point`.
    rotationToPoint =
        -57.29578f * std::atan2(getPositionY() - point.y, getPositionX() - point.x) + 0.0f;
    return rotationToPoint;
}
