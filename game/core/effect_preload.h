// The pictures, atlases and particle files that combinations, popups and the level end show,
// loaded when a level's board is built, so the frame that clears a line decodes no
// image and reads no particle file.
#pragma once

#include <vector>

namespace engine {
class Texture2D;
}

namespace isles {

// Loads them into the texture cache and the particle definitions (what cannot be
// found is reported once as missing, as the effect itself would have). Returns the
// pictures, for the caller to decode together with the board's.
std::vector<engine::Texture2D*> preloadLevelEffects();

} // namespace isles
