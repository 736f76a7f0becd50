// The backend of a muted desktop game: accepts every call and plays nothing, keeping
// only the state a caller can read back (the volumes, whether music "plays").
#pragma once

#include "platform/audio/audio.h"

#include <algorithm>

namespace desktop {

class SilentAudio : public engine::AudioBackend {
public:
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    float getEffectsVolume() const override { return volume_; }
    void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
    void pauseBackgroundMusic() override { paused_ = true; }
    void resumeBackgroundMusic() override { paused_ = false; }
    void stopBackgroundMusic() override { playing_ = paused_ = false; }
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
    void setMusicVolume(float volume) override { musicVolume_ = std::clamp(volume, 0.0f, 1.0f); }
    float getMusicVolume() const override { return musicVolume_; }

private:
    float volume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
};

} // namespace desktop
