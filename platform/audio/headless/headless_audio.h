// The headless audio backend: plays nothing, checks that every file resolves through
// the asset search paths, and records every call in order so tests can assert what
// was played with which parameters.
#pragma once

#include "platform/audio/audio.h"

#include <string>
#include <vector>

namespace engine {

class HeadlessAudio : public AudioBackend {
public:
    struct Call {
        std::string
            what; // "effect", "pauseEffects", "resumeEffects", "stopEffects",
                  // "volume", "musicVolume", "music", "pauseMusic", "resumeMusic", "stopMusic"
        std::string file;
        bool loop = false;
        float pitch = 1, pan = 1, gain = 1;
        float volume =
            0; // "volume", "musicVolume": the new value; otherwise the volume at the call
    };
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return volume_; }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume_; }

private:
    std::vector<Call> calls_;
    float volume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextId_ = 1;
};

} // namespace engine
