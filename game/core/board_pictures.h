// The pictures a level's board shows from its first frame (piece atlas, background,
// panels, font), listed so that their decode can begin on the background worker as the
// level's fade begins and the frame that builds the board finds them decoded.
#pragma once

#include <vector>

namespace engine {
class Texture2D;
}

namespace isles {

// Adds them to the texture cache (header only) and returns them, with the tutorial
// cards' panel when the level shows cards; a picture that cannot be found is reported
// as missing, as the board itself would.
std::vector<engine::Texture2D*> boardPictures(bool withTutorialCards);

} // namespace isles
