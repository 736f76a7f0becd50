// The audio service the game plays its effects and music through. One backend is
// installed at a time: the headless one (records every call, for tests and the
// scenario runner) or the SDL2_mixer one of the desktop game.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Returns an id for the playing effect (0 when it could not be played).
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // The music's loudness, 0..1, kept across tracks.
    virtual void setMusicVolume(float volume) = 0;
    virtual float getMusicVolume() const = 0;
};

// Front door used by game code.
class Audio {
public:
    static AudioBackend& get();
    // Installs a backend (the previous one is destroyed). Default: headless.
    static void install(std::unique_ptr<AudioBackend> backend);
};

} // namespace engine
