// Placeholder: The ray sprite. Filled in by its own change; keeps the game linking.
#include "game/specials/sprite_extend.h"

// NOLINTBEGIN
SpriteExtend* SpriteExtend::create() { return nullptr; }
SpriteExtend* SpriteExtend::create(const std::string&) { return nullptr; }
float SpriteExtend::rotateNodeToPoint(const engine::Vec2&) { return 0.0f; }
// NOLINTEND
