#include "platform/nodes/particle_system.h"

#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/plist_reader.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "platform/render/quad_builder.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>

namespace engine {

// Each Var field is the largest deviation from its mean: a particle gets mean + var * r with r
// drawn from -1 to 1. A startSize of 20 with a startSizeVar of 5 therefore gives sizes from 15 to
// 25. Angles, spins and rotatePerSecond stay in degrees here, as the file has them.
struct ParticleSystem::Config {
    int mode = 0; // 0 gravity, 1 radius
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0,
          rotatePerSecondVar = 0;
    Vec2 posVar;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
};

namespace {

// The "end size equals start size" marker of particle files.
constexpr float kStartSizeEqualToEnd = -1.0f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Frame times add up with rounding error; moments this close count as reached.
constexpr float kTimeSlack = 1e-4f;

// Draws from the shared engine source, so adding, dropping or reordering calls shifts the numbers
// that everything after them receives and changes seeded runs.
float randMinus1To1() {
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    return dist(randomEngine());
}

// How many values emitOne draws after the life: position 2, colours 8, sizes 1 or 2,
// spins 2, angle 1, then speed and accelerations 3 (gravity mode) or radius and turn
// rate 2 (radius mode). Each float draw takes one value of the 32-bit engine.
unsigned long drawsAfterLife(int mode, float endSize) {
    const unsigned long sizes = endSize == kStartSizeEqualToEnd ? 1 : 2;
    return 2 + 8 + sizes + 2 + 1 + (mode == 0 ? 3 : 2);
}

// Maps the numeric OpenGL blend constants stored in particle files. An unknown number gives def,
// so the caller picks a fallback that suits its side of the blend.
BlendFactor blendFactorFromGL(int gl, BlendFactor def) {
    switch (gl) {
    case 0:
        return BlendFactor::Zero;
    case 1:
        return BlendFactor::One;
    case 0x300:
        return BlendFactor::SrcColor;
    case 0x301:
        return BlendFactor::OneMinusSrcColor;
    case 0x302:
        return BlendFactor::SrcAlpha;
    case 0x303:
        return BlendFactor::OneMinusSrcAlpha;
    case 0x304:
        return BlendFactor::DstAlpha;
    case 0x305:
        return BlendFactor::OneMinusDstAlpha;
    case 0x306:
        return BlendFactor::DstColor;
    case 0x307:
        return BlendFactor::OneMinusDstColor;
    default:
        return def;
    }
}

// Each channel falls back on its own: a file with just startColorRed keeps the default green, blue
// and alpha.
Color4F readColor(const PlistValue& d, const std::string& prefix, const Color4F& def) {
    return {float(d.numberOr(prefix + "Red", def.r)), float(d.numberOr(prefix + "Green", def.g)),
            float(d.numberOr(prefix + "Blue", def.b)), float(d.numberOr(prefix + "Alpha", def.a))};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// config_ is created here and never left null, so emitOne() and update() dereference it without a
// check, even on a system that has read no file.
ParticleSystem::ParticleSystem() : config_(std::make_unique<Config>()) {}

// Defined in this file because unique_ptr needs the complete Config type to destroy it, and the
// header merely declares that type.
ParticleSystem::~ParticleSystem() = default;

// A failed object is deleted directly because nothing else refers to it yet. A successful one is
// autoreleased, so the caller has to retain it or add it to a parent to keep it.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();
    if (!ps->Node::init() || !ps->initWithFile(plistFile)) {
        delete ps;
        return nullptr;
    }
    ps->autorelease();
    return ps;
}

// Everything a particle file says, read once per file: bursts fired during a clear
// then cost no file read, no parse and no texture lookup through the search paths.
struct ParticleSystem::Definition {
    Config config;
    int maxParticles = 0;
    // A negative duration means endless, which is also what a file without the key gets.
    float duration = -1, life = 1, lifeVar = 0, emissionRate = 0;
    bool autoRemove = false;
    BlendFunc blend;
    std::string texture; // the resolved texture file, "" = plain squares
};

namespace {

using DefinitionMap = std::map<std::string, std::shared_ptr<const ParticleSystem::Definition>>;

// The function-local static is built on first use, so it does not depend on the initialisation
// order of other globals.
DefinitionMap& definitions() {
    static DefinitionMap map;
    return map;
}

// Names resolve through the asset root and search paths, so those are part of the key:
// the same name under another root is another file.
std::string definitionKey(const std::string& plistFile) {
    // The parts are joined with line breaks so that neighbouring names cannot run together. Root
    // "assets", search path "hd" and file "fire.plist" give "assets", "hd" and "fire.plist" on
    // three lines; changing the order of the search paths gives another key.
    const FileUtils* files = FileUtils::getInstance();
    std::string key = files->getAssetRoot();
    for (const std::string& p : files->getSearchPaths()) {
        key += '\n' + p;
    }
    return key + '\n' + plistFile;
}

// Returns nullptr after reporting the file as missing when it cannot be parsed or has no positive
// maxParticles. Other absent keys take defaults, and an absent texture does not fail the read.
std::shared_ptr<const ParticleSystem::Definition> readDefinition(const std::string& plistFile) {
    std::string path;
    auto parsed = readPlistFile(plistFile, AssetKind::Particle, path);
    if (!parsed) {
        // A broken file counts as missing too, so it is not read again.
        reportMissingAsset(AssetKind::Particle, plistFile);
        return nullptr;
    }
    const PlistValue& d = *parsed;
    auto def = std::make_shared<ParticleSystem::Definition>();
    def->maxParticles = int(d.numberOr("maxParticles", 0));
    if (def->maxParticles <= 0) {
        log("particle file '" + path + "': maxParticles missing or not positive");
        reportMissingAsset(AssetKind::Particle, plistFile);
        return nullptr;
    }
    ParticleSystem::Config& c = def->config;
    // update() and emitOne() test for 0 alone, so any other value runs as radius mode.
    c.mode = int(d.numberOr("emitterType", 0));
    c.angle = float(d.numberOr("angle", 0));
    c.angleVar = float(d.numberOr("angleVariance", 0));
    c.speed = float(d.numberOr("speed", 0));
    c.speedVar = float(d.numberOr("speedVariance", 0));
    c.gravity = Vec2(float(d.numberOr("gravityx", 0)), float(d.numberOr("gravityy", 0)));
    c.radialAccel = float(d.numberOr("radialAcceleration", 0));
    c.radialAccelVar = float(d.numberOr("radialAccelVariance", 0));
    c.tangentialAccel = float(d.numberOr("tangentialAcceleration", 0));
    c.tangentialAccelVar = float(d.numberOr("tangentialAccelVariance", 0));
    c.maxRadius = float(d.numberOr("maxRadius", 0));
    c.maxRadiusVar = float(d.numberOr("maxRadiusVariance", 0));
    c.minRadius = float(d.numberOr("minRadius", 0));
    c.rotatePerSecond = float(d.numberOr("rotatePerSecond", 0));
    c.rotatePerSecondVar = float(d.numberOr("rotatePerSecondVariance", 0));
    c.posVar = Vec2(float(d.numberOr("sourcePositionVariancex", 0)),
                    float(d.numberOr("sourcePositionVariancey", 0)));
    c.startSize = float(d.numberOr("startParticleSize", 0));
    c.startSizeVar = float(d.numberOr("startParticleSizeVariance", 0));
    c.endSize = float(d.numberOr("finishParticleSize", 0));
    c.endSizeVar = float(d.numberOr("finishParticleSizeVariance", 0));
    c.startSpin = float(d.numberOr("rotationStart", 0));
    c.startSpinVar = float(d.numberOr("rotationStartVariance", 0));
    c.endSpin = float(d.numberOr("rotationEnd", 0));
    c.endSpinVar = float(d.numberOr("rotationEndVariance", 0));
    c.startColor = readColor(d, "startColor", {1, 1, 1, 1});
    c.startColorVar = readColor(d, "startColorVariance", {0, 0, 0, 0});
    c.endColor = readColor(d, "finishColor", {1, 1, 1, 0});
    c.endColorVar = readColor(d, "finishColorVariance", {0, 0, 0, 0});

    def->duration = float(d.numberOr("duration", -1));
    def->life = float(d.numberOr("particleLifespan", 1));
    def->lifeVar = float(d.numberOr("particleLifespanVariance", 0));
    def->emissionRate =
        float(d.numberOr("emissionRate", def->life > 0 ? def->maxParticles / def->life : 0));
    // A finite burst cleans up after itself unless the file says otherwise, so effects
    // fired and forgotten by the game never pile up in the scene.
    def->autoRemove = d.numberOr("autoRemoveOnFinish", def->duration >= 0 ? 1 : 0) != 0;

    // Our textures are premultiplied, so a source factor of "source alpha" would apply
    // the alpha twice: it becomes "one".
    BlendFactor src = blendFactorFromGL(int(d.numberOr("blendFuncSource", 1)), BlendFactor::One);
    // These defaults, one and one minus source alpha, are the usual "over" blend for premultiplied
    // colours.
    BlendFactor dst = blendFactorFromGL(int(d.numberOr("blendFuncDestination", 0x303)),
                                        BlendFactor::OneMinusSrcAlpha);
    // Just the source factor is replaced; the destination stays as read, so an additive file with
    // source alpha and one becomes one and one and remains additive.
    if (src == BlendFactor::SrcAlpha) {
        src = BlendFactor::One;
    }
    def->blend = BlendFunc{src, dst};

    const std::string textureName = d.stringOr("textureFileName");
    if (!textureName.empty()) {
        // Next to the particle file first, then through the search paths.
        const std::string beside =
            (std::filesystem::path(path).parent_path() / textureName).string();
        FileUtils* files = FileUtils::getInstance();
        // An empty result means neither place has the file, which the next check relies on.
        def->texture = files->isFileExist(beside) ? files->fullPathForFilename(beside)
                                                  : files->fullPathForFilename(textureName);
        // The definition is still returned and cached with an empty texture, so the effect runs
        // without its image.
        if (def->texture.empty()) {
            TextureCache::getInstance()->addImage(textureName); // reports it missing
            log("particle file '" + path + "': texture '" + textureName +
                "' not found; particles draw as plain squares");
        }
    }
    return def;
}

} // namespace

// Failed files never enter the map; the missing-asset record checked first is what keeps them from
// being read again. The result is a shared_ptr, so a definition in use outlives
// purgeDefinitions().
std::shared_ptr<const ParticleSystem::Definition>
ParticleSystem::definitionFor(const std::string& plistFile) {
    if (wasReportedMissing(AssetKind::Particle, plistFile)) {
        return nullptr;
    }
    const std::string key = definitionKey(plistFile);
    DefinitionMap& map = definitions();
    if (auto it = map.find(key); it != map.end()) {
        return it->second;
    }
    auto def = readDefinition(plistFile);
    if (def) {
        map.emplace(key, def);
    }
    return def;
}

bool ParticleSystem::preload(const std::string& plistFile) {
    if (!definitionFor(plistFile)) {
        return false;
    }
    if (Texture2D* texture = Director::framesAreDrawn() ? textureOf(plistFile) : nullptr) {
        texture->decode(); // ready to draw: a later burst decodes nothing
    }
    return true;
}

Texture2D* ParticleSystem::textureOf(const std::string& plistFile) {
    auto def = definitionFor(plistFile);
    if (!def || def->texture.empty()) {
        return nullptr;
    }
    return TextureCache::getInstance()->addImage(def->texture);
}

// Running systems are unaffected, since they hold their own copies of the values.
void ParticleSystem::purgeDefinitions() {
    definitions().clear();
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const auto def = definitionFor(plistFile);
    if (!def) {
        return false;
    }
    *config_ = def->config;
    setTotalParticles(def->maxParticles);
    duration_ = def->duration;
    life_ = def->life;
    lifeVar_ = def->lifeVar;
    emissionRate_ = def->emissionRate;
    autoRemove_ = def->autoRemove;
    blend_ = def->blend;
    texture_ = def->texture.empty() ? nullptr : TextureCache::getInstance()->addImage(def->texture);
    particles_.clear();
    countedLives_.clear();
    emitCounter_ = 0;
    elapsed_ = 0;
    active_ = true;
    return true;
}

void ParticleSystem::setTotalParticles(int n) {
    totalParticles_ = std::max(0, n);
    // Where nothing is drawn only the lives are counted: no room for whole particles.
    if (Director::framesAreDrawn()) {
        particles_.reserve(std::size_t(totalParticles_));
    }
    if (int(particles_.size()) > totalParticles_) {
        particles_.resize(std::size_t(totalParticles_));
    }
    const std::size_t room = std::size_t(totalParticles_) - particles_.size();
    if (countedLives_.size() > room) {
        countedLives_.resize(room);
    }
}

// Ends emission but leaves living particles to finish their lives in update(), which is also where
// automatic removal waits for the last of them.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    countedLives_.clear();
    shown_.clear();
    shownOnce_ = false;
}

// Updates are scheduled between onEnter() and onExit(), so a system outside the running scene
// keeps its particles and elapsed time as they were.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Appends one particle without looking at the pool limit; the caller has to check totalParticles_
// first.
void ParticleSystem::emitOne() {
    const Config& c = *config_;
    Particle p{};
    // Variance can push a life below zero, so it is cut at 0; such a particle goes at the next
    // update().
    p.life = std::max(0.0f, life_ + lifeVar_ * randMinus1To1());
    p.pos = Vec2(c.posVar.x * randMinus1To1(), c.posVar.y * randMinus1To1());

    auto colorAt = [](const Color4F& base, const Color4F& var) {
        return Color4F{
            clamp01(base.r + var.r * randMinus1To1()), clamp01(base.g + var.g * randMinus1To1()),
            clamp01(base.b + var.b * randMinus1To1()), clamp01(base.a + var.a * randMinus1To1())};
    };
    Color4F start = colorAt(c.startColor, c.startColorVar);
    Color4F end = colorAt(c.endColor, c.endColorVar);
    // Turns a total change into a rate per second. A size going from 10 to 30 over 2 seconds has
    // inv 0.5 and deltaSize 10. With a life of 0 the rates become 0 instead of dividing by zero.
    const float inv = p.life > 0 ? 1.0f / p.life : 0.0f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randMinus1To1());
    // The marker is compared before any variance is added, so endSizeVar has no effect on such
    // files and the particle keeps its randomised start size.
    if (c.endSize == kStartSizeEqualToEnd) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * randMinus1To1());
        p.deltaSize = (endSize - p.size) * inv;
    }
    float startSpin = c.startSpin + c.startSpinVar * randMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    const float angle = (c.angle + c.angleVar * randMinus1To1()) * kDegToRad;
    if (c.mode == 0) {
        const float speed = c.speed + c.speedVar * randMinus1To1();
        // dir holds a velocity in units per second, not a unit direction: angle 0 moves along
        // positive x and 90 along positive y.
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randMinus1To1();
    } else {
        p.radius = c.maxRadius + c.maxRadiusVar * randMinus1To1();
        // The radius shrinks or grows evenly to reach minRadius at death: from 100 to 20 over 2
        // seconds is -40 per second.
        p.deltaRadius = (c.minRadius - p.radius) * inv;
        p.angle = angle;
        // Holds radians per second despite its name, so update() can add it to p.angle, which is
        // in radians too, without converting.
        p.degreesPerSecond =
            (c.rotatePerSecond + c.rotatePerSecondVar * randMinus1To1()) * kDegToRad;
        // Born on its circle, not at the centre it will only reach at the end.
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleSystem::emitCounted() {
    // The same draws as emitOne, in the same number, so the shared random source (and
    // with it every later level's deal) goes on as it would with the particles drawn.
    countedLives_.push_back(std::max(0.0f, life_ + lifeVar_ * randMinus1To1()));
    randomEngine().discard(drawsAfterLife(config_->mode, config_->endSize));
}

void ParticleSystem::update(float dt) {
    // Age and move the living particles first, then emit: a particle born this frame
    // starts with its whole life, so a steady emitter holds rate x life particles.
    const Config& c = *config_;
    // Counted lives are only a count: the ones left alive are packed forward without a
    // branch (a headless game ages hundreds of thousands of them).
    std::size_t alive = 0;
    for (const float life : countedLives_) {
        const float left = life - dt;
        countedLives_[alive] = left;
        alive += left > kTimeSlack ? 1 : 0;
    }
    countedLives_.resize(alive);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= kTimeSlack) {
            p = particles_.back(); // order does not matter: swap the last one in
            particles_.pop_back();
            continue;
        }
        if (c.mode == 0) {
            Vec2 radial;
            const float len = p.pos.length();
            if (len > 0) {
                radial = p.pos / len;
            }
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (active_) {
        elapsed_ += dt;
        if (emissionRate_ > 0) {
            const bool drawn = Director::framesAreDrawn();
            emitCounter_ += dt * emissionRate_; // particles owed
            while (emitCounter_ >= 1.0f - kTimeSlack) {
                emitCounter_ -= 1.0f;
                if (getParticleCount() < totalParticles_) {
                    if (drawn) {
                        emitOne();
                    } else {
                        emitCounted();
                    }
                }
            }
            // A full pool does not bank emissions for later.
            emitCounter_ = std::max(0.0f, emitCounter_);
        }
        // The frame that reaches the duration still emits; the emitter stops after it.
        if (duration_ >= 0 && elapsed_ >= duration_ - kTimeSlack) {
            stopSystem();
        }
    }

    if (shownEvery_ > 1) {
        const Director* director = Director::peekInstance();
        const std::uint64_t frame = director != nullptr ? director->getTotalFrames() : 0;
        if (!shownOnce_ || frame % std::uint64_t(shownEvery_) == 0) {
            shown_ = particles_;
            shownOnce_ = true;
        }
    }

    if (!active_ && getParticleCount() == 0 && autoRemove_ && parent_) {
        // Keep this object alive to the end of the frame: the parent may hold the last
        // reference, and the scheduler is still inside this call.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const DrawContext& ctx) {
    const std::vector<Particle>& drawn = shownEvery_ > 1 ? shown_ : particles_;
    if (drawn.empty()) {
        return;
    }
    Texture2D* texture = texture_.get();
    const Rect texRect = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
    const float nodeAlpha = float(ctx.opacity) / 255.0f;
    for (const Particle& p : drawn) {
        const float a = clamp01(p.color.a) * nodeAlpha;
        const Color4B color{std::uint8_t(clamp01(p.color.r) * a * 255.0f),
                            std::uint8_t(clamp01(p.color.g) * a * 255.0f),
                            std::uint8_t(clamp01(p.color.b) * a * 255.0f),
                            std::uint8_t(a * 255.0f)};
        const float half = p.size * 0.5f;
        // Spin is clockwise, like node rotation.
        const float r = -p.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        AffineTransform local{cs, sn, -sn, cs, p.pos.x, p.pos.y};
        Quad q = makeQuad(ctx.world.concat(local), Rect(-half, -half, p.size, p.size), texture,
                          texRect, color);
        renderer.drawQuad(q, texture, blend_);
    }
}

} // namespace engine
