// The installed audio backend; the headless one until a host installs another.
#include "platform/audio/audio.h"

#include "platform/audio/headless/headless_audio.h"

namespace engine {

namespace {

std::unique_ptr<AudioBackend>& backend() {
    static std::unique_ptr<AudioBackend> installed = std::make_unique<HeadlessAudio>();
    return installed;
}

} // namespace

AudioBackend& Audio::get() {
    return *backend();
}

void Audio::install(std::unique_ptr<AudioBackend> replacement) {
    // Never leave the front door without a backend: game code calls it unconditionally.
    backend() = replacement ? std::move(replacement) : std::make_unique<HeadlessAudio>();
}

} // namespace engine
