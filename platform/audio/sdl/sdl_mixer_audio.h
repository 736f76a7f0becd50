// Sound on the desktop through SDL2_mixer: effects with gain and stereo pan on mixer
// channels, one looping music track with pause and resume, and a volume for each.
// Decoded effects are cached by their resolved path. Without an audio device the
// backend stays silent and says so once.
#pragma once

#include "platform/audio/audio.h"

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// Left and right channel levels (0..255) of a pan in [-1, 1]: -1 left only, 0 both
// full, 1 right only; out-of-range pans are clamped.
struct StereoLevels {
    int left = 255, right = 255;
};
StereoLevels panToLevels(float pan);

class SdlMixerAudio : public engine::AudioBackend {
public:
    // Opens the audio device (SDL's audio subsystem must be initialised).
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    bool hasDevice() const { return open_; }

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
    bool isBackgroundMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume_; }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct MusicFree {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    Mix_Chunk* chunkFor(const std::string& file);
    void applyVolume(int channel);

    bool open_ = false;
    float volume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool pitchWarned_ = false;
    unsigned nextId_ = 1;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::vector<std::string> missing_; // reported once each
    std::vector<float> channelGain_;
    std::unique_ptr<Mix_Music, MusicFree> music_;
    std::string musicPath_;
    bool musicPaused_ = false;
};

// Installs SDL2_mixer as the game's audio service, or a silent one (saying why) when
// SDL's audio subsystem or an audio device cannot be had.
void installSdlAudio();

} // namespace desktop
