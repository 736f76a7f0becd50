// The effect assets of a level, loaded before its first move.
#include "game/core/effect_preload.h"

#include "game/core/constants.h"
#include "platform/assets/sprite_frame.h"
#include "platform/assets/texture_cache.h"
#include "platform/engine/director.h"
#include "platform/nodes/particle_system.h"
#include "platform/render/texture_decoding.h"

#include <array>
#include <string>

namespace isles {

namespace {

// The dimmed backdrop, which the level's intro shows, and the star of the target score
// beside the counters: decoded with the board.
constexpr std::array kEffectImages{
    "black.png",
    "bgs/star.png",
};

// Shown only once the level is played: the score popups, the clears' effect pictures, the
// progress bar's fill, the continue offer and the result panels' stars.
constexpr std::array kLaterImages{
    "70.png",
    "120.png",
    "res/upper.png",
    "res/particle/effect1.png",
    "res/particle/effect2.png",
    "res/particle/effect3.png",
    "vdpanel.png",
    "vdclose.png",
    "watchvideo.png",
    "res/star_left.png",
    "res/star_mid.png",
    "res/star_right.png",
};

// One frame of each atlas that a level draws only later: the explosions and the colour
// bomb's animation, and the praise banners, move bonus and result panels. The preload
// at start-up reads the atlases without decoding their pictures.
constexpr std::array kLaterAtlasFrames{
    "explosion0.png",
    "excellent.png",
};

// The bursts of clears, creations and the level end. The colour splashes are named
// after the piece colours.
constexpr std::array kParticleFiles{
    "res/particle/orange.plist",
    "res/particle/yellow.plist",
    "res/particle/purple.plist",
    "res/particle/blue.plist",
    "res/particle/red.plist",
    "res/particle/play_effect_hecheng.plist",
    "res/particle/special2.plist",
    "bgs/particle_texture.plist",
    "res/particle/Toast_Firework.plist",
    "res/particle/Ceremony_Firework.plist",
    "res/particle2.plist",
};

// The beams of row and column eliminators, one picture per piece colour.
constexpr int kFirstBeamColour = 1, kLastBeamColour = 5;

// Whether play has begun on the board built last.
bool g_playBegun = false;

} // namespace

std::vector<engine::Texture2D*> preloadLevelEffects() {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    std::vector<engine::Texture2D*> pictures;
    for (const char* image : kEffectImages) {
        pictures.push_back(textures->addImage(image));
    }
    for (const char* file : kParticleFiles) {
        engine::ParticleSystem::preload(file);
    }
    laterLevelPictures(); // loaded now, decoded once play begins
    if (engine::Director::getInstance()->areFramesDrawn()) {
        engine::startBackgroundDecoder();
    }
    g_playBegun = false;
    return pictures;
}

std::vector<engine::Texture2D*> effectParticlePictures() {
    std::vector<engine::Texture2D*> pictures;
    for (const char* file : kParticleFiles) {
        if (engine::Texture2D* texture = engine::ParticleSystem::textureOf(file)) {
            pictures.push_back(texture);
        }
    }
    return pictures;
}

std::vector<engine::Texture2D*> laterLevelPictures() {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    std::vector<engine::Texture2D*> pictures;
    for (const char* frame : kLaterAtlasFrames) {
        if (engine::SpriteFrame* f =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
            pictures.push_back(f->getTexture());
        }
    }
    for (const char* image : kLaterImages) {
        pictures.push_back(textures->addImage(image));
    }
    for (int colour = kFirstBeamColour; colour <= kLastBeamColour; ++colour) {
        pictures.push_back(
            textures->addImage(std::string(kEffectSpriteFolder) + std::to_string(colour) + ".png"));
    }
    return pictures;
}

void beginLevelPlay() {
    if (g_playBegun) {
        return;
    }
    g_playBegun = true;
    if (engine::Director::getInstance()->areFramesDrawn()) {
        engine::decodeTexturesInBackground(laterLevelPictures());
    }
}

} // namespace isles
