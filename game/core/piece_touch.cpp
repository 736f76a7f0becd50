// Placeholder: Piece selection by touch. Filled in by its own change; keeps the game linking.
#include "game/core/my_sprite.h"

// NOLINTBEGIN
void MySprite::registerTouchHandlers() {}
bool MySprite::onPieceTouchBegan(engine::Touch*, engine::Event*) { return false; }
void MySprite::onPieceTouchMovedOrEnded(engine::Touch*, engine::Event*) {}
// NOLINTEND
