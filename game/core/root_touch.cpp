// Placeholder: the gameplay root's swipe handling. Filled in by its own change; keeps the game linking.
#include "game/core/controller.h"

// NOLINTBEGIN
bool Controller::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void Controller::onTouchMoved(engine::Touch*, engine::Event*) {}
void Controller::onTouchEnded(engine::Touch*, engine::Event*) {}
// NOLINTEND
