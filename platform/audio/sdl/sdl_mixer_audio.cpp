/*
 * Plays effects and music through SDL2_mixer, or puts a silent backend in place when no device
 * opens. An effect goes from file name through a cache of decoded chunks to a free mixer channel,
 * whose level combines the gain remembered for that channel with the shared effects volume. Music
 * takes its own route, with one loaded track at a time. The play, pause and stop calls test open_
 * first, so an instance without a device still stores volumes but plays nothing.
 */
#include "platform/audio/sdl/sdl_mixer_audio.h"

#include "platform/audio/sdl/silent_audio.h"

#include "platform/assets/file_utils.h"
#include "platform/base/log.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
constexpr int kChannels = 16;
// Paused effects keep their channels (the result panels pause them all), so a busy
// mixer grows up to this many before it drops a sound such as a panel's star.
constexpr int kMaxChannels = 64;
constexpr int kRate = 44100;
constexpr int kChunkBytes = 1024;
} // namespace

StereoLevels panToLevels(float pan) {
    // std::clamp passes NaN through and rounding it gives no usable level, so a non-finite pan
    // plays centred.
    if (!std::isfinite(pan)) {
        pan = 0.0f;
    }
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0.5 gives left 255 * 0.5 = 127.5, rounded to 128, and right 255, because 1.5 is capped
    // at 1.
    StereoLevels levels;
    // The far side fades out as the sound moves over; the near side stays full.
    levels.left = int(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    levels.right = int(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    return levels;
}

void installSdlAudio() {
    // The subsystem has to be up before the SdlMixerAudio constructor opens the device.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log(std::string("audio: no audio device, the game runs silent (") + SDL_GetError() +
                    ")");
        engine::Audio::install(std::make_unique<SilentAudio>());
        return;
    }
    auto mixer = std::make_unique<SdlMixerAudio>();
    if (mixer->hasDevice()) {
        engine::Audio::install(std::move(mixer));
    } else {
        // The constructor has already logged the reason. The failed mixer goes first, so its
        // Mix_Quit runs before the silent backend is installed.
        mixer.reset();
        engine::Audio::install(std::make_unique<SilentAudio>());
    }
}

SdlMixerAudio::SdlMixerAudio() {
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        engine::log(std::string("audio: no audio device, the game runs silent (") + Mix_GetError() +
                    ")");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelGain_.assign(kChannels, 1.0f);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        // Channels stop before chunks_ is cleared, so none is still playing a chunk that is being
        // freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // The chunks and the music must go before the device closes.
    music_.reset();
    chunks_.clear();
    if (open_) {
        Mix_CloseAudio();
    }
    Mix_Quit();
}

// A missing name is searched for again on every call; missing_ only suppresses the repeated log
// line. A failed decode is remembered by path and not retried.
Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& file) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        if (std::find(missing_.begin(), missing_.end(), file) == missing_.end()) {
            missing_.push_back(file);
            engine::log("audio: missing sound file \"" + file + "\"");
        }
        return nullptr;
    }
    auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        return found->second.get();
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        engine::log("audio: cannot decode \"" + path + "\": " + Mix_GetError());
    }
    // A file that does not decode is remembered as null so it is reported once.
    chunks_[path].reset(chunk);
    return chunk;
}

void SdlMixerAudio::applyVolume(int channel) {
    const float gain = channel >= 0 && channel < int(channelGain_.size())
                           ? channelGain_[std::size_t(channel)]
                           : 1.0f;
    // Gain and volume multiply before the clamp, so a gain above 1 can offset a low volume: gain 2
    // at volume 0.25 gives 0.5, level 64 of 128.
    Mix_Volume(channel, int(std::lround(std::clamp(gain * volume_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    if (!open_) {
        return 0;
    }
    if (pitch != 1.0f && !pitchWarned_) {
        pitchWarned_ = true;
        engine::log("audio: effect pitch other than 1 is not supported; played at pitch 1");
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (chunk == nullptr) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With no channel free the pool doubles, 16 to 32 to 64, and the effect gets one more try.
    if (channel < 0) {
        // An argument of -1 only asks for the current count.
        const int allocated = Mix_AllocateChannels(-1);
        if (allocated < kMaxChannels) {
            Mix_AllocateChannels(std::min(kMaxChannels, allocated * 2));
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        return 0; // every channel busy: this effect is dropped
    }
    // The gain list starts at kChannels entries and catches up here after the pool has grown.
    if (channel >= int(channelGain_.size())) {
        channelGain_.resize(std::size_t(channel) + 1, 1.0f);
    }
    // The gain is stored without the volume, so setEffectsVolume can recompute the level later.
    // Negative gains become 0, non-finite ones 1.
    channelGain_[std::size_t(channel)] = std::isfinite(gain) ? std::max(0.0f, gain) : 1.0f;
    applyVolume(channel);
    const StereoLevels levels = panToLevels(pan);
    Mix_SetPanning(channel, Uint8(levels.left), Uint8(levels.right));
    return nextId_++;
}

void SdlMixerAudio::pauseAllEffects() {
    if (open_) {
        Mix_Pause(-1);
    }
}

void SdlMixerAudio::resumeAllEffects() {
    if (open_) {
        Mix_Resume(-1);
    }
}

void SdlMixerAudio::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void SdlMixerAudio::setEffectsVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (open_) {
        for (int c = 0; c < int(channelGain_.size()); ++c) {
            applyVolume(c);
        }
    }
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) {
        return;
    }
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        engine::log("audio: missing music file \"" + file + "\"");
        return;
    }
    // The halt follows the lookup: a missing file leaves the current track playing, while one that
    // fails to decode ends in silence.
    Mix_HaltMusic();
    // Asking for the loaded track again restarts it without another decode. A failed load clears
    // musicPath_, so the next request tries the file again.
    if (path != musicPath_ || !music_) {
        music_.reset(Mix_LoadMUS(path.c_str()));
        musicPath_ = music_ ? path : std::string();
        if (!music_) {
            engine::log("audio: cannot decode music \"" + path + "\": " + Mix_GetError());
            return;
        }
    }
    musicPaused_ = false;
    Mix_PlayMusic(music_.get(), loop ? -1 : 1);
}

void SdlMixerAudio::pauseBackgroundMusic() {
    if (open_ && Mix_PlayingMusic() != 0) {
        Mix_PauseMusic();
        musicPaused_ = true;
    }
}

void SdlMixerAudio::resumeBackgroundMusic() {
    if (open_ && musicPaused_) {
        Mix_ResumeMusic();
        musicPaused_ = false;
    }
}

void SdlMixerAudio::stopBackgroundMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
    musicPaused_ = false;
}

void SdlMixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (open_) {
        // The mixer keeps one music volume for every track it plays.
        Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
    }
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays non-zero while music is paused, so the flag tells the two apart.
    return open_ && Mix_PlayingMusic() != 0 && !musicPaused_;
}

} // namespace desktop
