// The sprite of a colour bomb's ray: it knows how to turn towards a point.
#pragma once

#include "platform/nodes/sprite.h"

#include <string>

class SpriteExtend : public engine::Sprite {
public:
    static SpriteExtend* create();
    static SpriteExtend* create(const std::string& file);
    // -57.29578 * atan2(own y - p.y, own x - p.x); kept in `rotationToPoint`, not applied.
    float rotateNodeToPoint(const engine::Vec2& point);

    float rotationToPoint = 0.0f;
};
