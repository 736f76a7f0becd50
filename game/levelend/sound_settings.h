// How the player's sound settings reach the audio service: the effects' and the music's
// volumes (effects silent while the sound is off) and the sound switch that pauses or
// resumes both. The world map, the pause panel and the launch go through here.
#pragma once

#include "game/core/player_state.h"

namespace isles {

// The effects' volume for the audio service, 0..1: 0 while the sound is off.
float effectsGain(const PlayerSettings& settings);
// The music's volume for the audio service, 0..1.
float musicGain(const PlayerSettings& settings);
// Hands both volumes to the audio service.
void applyVolumes(const PlayerSettings& settings);
// Flips the sound switch: pauses (or resumes) the effects and the music, sets the
// effects' volume to match and keeps the switch in the store.
void switchSound(PlayerSettings& settings);
// The sound switch's picture for the setting as it is.
const char* soundButtonPicture(const PlayerSettings& settings);

} // namespace isles
