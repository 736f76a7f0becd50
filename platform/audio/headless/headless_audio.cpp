// Headless audio: records each call in order; a file that does not resolve through the
// search paths is reported as a missing sound and not "played".
#include "platform/audio/headless/headless_audio.h"

#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"

namespace engine {

namespace {

bool resolves(const std::string& file) {
    // A clear plays its sound for every piece: a name found already is not looked up
    // on the disk again.
    const FileUtils* files = FileUtils::getInstance();
    if (files->rememberedPath(file) != nullptr || files->isFileExist(file)) {
        return true;
    }
    reportMissingAsset(AssetKind::Sound, file);
    return false;
}

} // namespace

unsigned HeadlessAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    Call call;
    call.what = "effect";
    call.file = file;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.volume = volume_;
    // Recorded before the lookup, so a call for a missing file still shows up in the list. Such a
    // call returns 0 and uses up no id.
    calls_.push_back(call);
    return resolves(file) ? nextId_++ : 0u;
}

void HeadlessAudio::pauseAllEffects() {
    // Effects have no playing state here, so the record is the only result. The volume goes in
    // last, as it stood at the time of the call.
    calls_.push_back({"pauseEffects", "", false, 1, 1, 1, volume_});
}

void HeadlessAudio::resumeAllEffects() {
    calls_.push_back({"resumeEffects", "", false, 1, 1, 1, volume_});
}

void HeadlessAudio::stopAllEffects() {
    calls_.push_back({"stopEffects", "", false, 1, 1, 1, volume_});
}

void HeadlessAudio::setEffectsVolume(float volume) {
    // Stored as given, without limiting its range, and copied into the records that follow.
    volume_ = volume;
    calls_.push_back({"volume", "", false, 1, 1, 1, volume});
}

void HeadlessAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    calls_.push_back({"musicVolume", "", false, 1, 1, 1, volume});
}

void HeadlessAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Call call;
    call.what = "music";
    call.file = file;
    call.loop = loop;
    call.volume = volume_;
    calls_.push_back(call);
    // A missing file also ends whatever music counted as playing before.
    musicPlaying_ = resolves(file);
    // Cleared so that a later resume cannot act on a pause of the previous track.
    musicPaused_ = false;
}

void HeadlessAudio::pauseBackgroundMusic() {
    calls_.push_back({"pauseMusic", "", false, 1, 1, 1, volume_});
    // Must take the playing state before the next line clears it, or resume would have nothing to
    // bring back.
    musicPaused_ = musicPlaying_;
    musicPlaying_ = false;
}

void HeadlessAudio::resumeBackgroundMusic() {
    calls_.push_back({"resumeMusic", "", false, 1, 1, 1, volume_});
    // Resuming after a stop, or with nothing paused, leaves only the record.
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

void HeadlessAudio::stopBackgroundMusic() {
    calls_.push_back({"stopMusic", "", false, 1, 1, 1, volume_});
    musicPlaying_ = false;
    // Forgets a pause too, so music stopped while paused stays stopped on resume.
    musicPaused_ = false;
}

} // namespace engine
