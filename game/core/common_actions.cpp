// Placeholder: Exchange animations. Filled in by its own change; keeps the game linking.
#include "game/core/common_actions.h"
#include "game/core/candy.h"

// NOLINTBEGIN
void CommonActions::animateSprite(Candy*, Candy*) {}
void CommonActions::reverseAnimate(Candy*, Candy*) {}
// NOLINTEND
