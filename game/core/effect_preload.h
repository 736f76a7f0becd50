// The pictures, atlases and particle files that combinations, popups and the level end show,
// loaded when a level's board is built, so the frame that clears a line decodes no
// image and reads no particle file. The big ones a still board never shows are decoded
// on the background worker once play begins.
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

// The pictures the particle files of preloadLevelEffects() draw (added to the texture
// cache, not decoded), so that their decode can begin before the board is built.
std::vector<engine::Texture2D*> effectParticlePictures();

// The pictures a level shows only once it is being played: the explosions, beams and
// colour bomb's rays, popups, praise banners, the move bonus and result panels, and the
// continue offer. Loaded (not decoded) by preloadLevelEffects().
std::vector<engine::Texture2D*> laterLevelPictures();

// Play has begun (a piece touched, a re-deal, the level's end): starts decoding the later
// pictures on the background worker, so they are ready by the time a clear or a panel shows
// them. Once per board; later calls do nothing.
void beginLevelPlay();

} // namespace isles
