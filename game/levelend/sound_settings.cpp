// The sound settings applied to the audio service.
#include "game/levelend/sound_settings.h"

#include "game/levelend/progress_store.h"
#include "platform/audio/audio.h"

#include <algorithm>

namespace isles {

namespace {

// Clamps first, so a stored value out of range still gives 0..1: -5 becomes 0 and anything above
// kFullVolume becomes 1.
float fraction(int percent) {
    return static_cast<float>(std::clamp(percent, 0, kFullVolume)) / float(kFullVolume);
}

} // namespace

float effectsGain(const PlayerSettings& settings) {
    return settings.soundOn ? fraction(settings.effectsVolume) : 0.0f;
}

// Ignores the sound switch: music is silenced by pausing it, not through its volume.
float musicGain(const PlayerSettings& settings) {
    return fraction(settings.musicVolume);
}

void applyVolumes(const PlayerSettings& settings) {
    engine::AudioBackend& audio = engine::Audio::get();
    audio.setEffectsVolume(effectsGain(settings));
    audio.setMusicVolume(musicGain(settings));
}

void switchSound(PlayerSettings& settings) {
    engine::AudioBackend& audio = engine::Audio::get();
    // Flipped first, because the branch, the effects' gain and the saved settings all read the new
    // value. The music's volume is not sent again, as it does not depend on the switch.
    settings.soundOn = !settings.soundOn;
    if (settings.soundOn) {
        audio.resumeAllEffects();
        audio.resumeBackgroundMusic();
    } else {
        audio.pauseAllEffects();
        audio.pauseBackgroundMusic();
    }
    audio.setEffectsVolume(effectsGain(settings));
    saveSettings(settings);
}

const char* soundButtonPicture(const PlayerSettings& settings) {
    return settings.soundOn ? "res/soundon.png" : "res/soundoff.png";
}

} // namespace isles
