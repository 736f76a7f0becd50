// Fuzzes the plist reader and the three kinds of file read through it: any bytes as a
// sprite-frame atlas, an animation file and a particle file.
#include "fuzz_support.h"

#include "platform/assets/animation.h"
#include "platform/assets/plist_reader.h"
#include "platform/assets/sprite_frame.h"
#include "platform/base/ref.h"
#include "platform/nodes/particle_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bootQuietly();
    // The atlas's texture, by the name the seed's metadata gives and by the input's own
    // stem (an atlas without metadata): the frame loop runs against a real size.
    fuzz::placeInScratch("match.png", "res/assets/match.png");
    fuzz::placeInScratch("input.png", "res/assets/match.png");
    fuzz::placeInScratch("particle_dot.png", "res/particle/particle_dot.png");
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)engine::parsePlist(text, "fuzz.plist");
    const std::string path = fuzz::writeScratch("input.plist", data, size);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
    engine::AnimationCache::getInstance()->addAnimationsWithFile(path);
    if (engine::ParticleSystem* particles = engine::ParticleSystem::create(path)) {
        particles->update(0.1f);
    }
    engine::AutoreleasePool::drain();
    engine::AnimationCache::getInstance()->removeAll();
    engine::SpriteFrameCache::getInstance()->removeAll();
    return 0;
}
