// The tutorial cards: one per mechanic, a picture of what the player will see on the
// board and a few plain words on what to do about it. The level that first brings a
// mechanic shows its card with the target intro; the help page shows them all.
#pragma once

#include "game/level/mechanics.h"
#include "platform/base/types.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace isles {

inline constexpr const char* kTutorialCardName = "tutorialCard";
// The card's panel picture.
inline constexpr const char* kTutorialCardPanel = "res/cardpanel.png";
// The card's size at scale 1 (its panel picture's).
inline constexpr float kCardWidth = 600.0f;
inline constexpr float kCardHeight = 250.0f;

struct CardWords {
    std::string title;
    std::string text;
};
CardWords cardWordsFor(model::Mechanic m);

// A card of kCardWidth x kCardHeight, its anchor in the middle; nullptr when its panel
// picture is missing (logged by the caches).
engine::Node* makeMechanicCard(model::Mechanic m);

// The cards of `mechanics` on the target intro's layer, one under another below its
// panel: they slide in and away with the intro and change none of its timing.
void addIntroCards(engine::Node* introLayer, const std::vector<model::Mechanic>& mechanics);

} // namespace isles
