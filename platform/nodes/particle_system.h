// Particle systems read from particle plist files (emitter keys in
// docs/asset-formats.md): gravity and radius modes, sizes, colours, spin, angle and
// speed with variances, a texture, a finite or endless duration. Randomness comes from
// the shared engine random source, so runs are reproducible. A finite system removes
// itself when its last particle has died, unless its file ("autoRemoveOnFinish" false)
// or setAutoRemoveOnFinish(false) says otherwise, so fired-and-forgotten bursts never
// pile up in the scene.
#pragma once

#include "platform/engine/node.h"
#include "platform/render/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    // nullptr (reported as a missing particle file) when the file cannot be used.
    static ParticleSystem* create(const std::string& plistFile);
    ParticleSystem();
    ~ParticleSystem() override;
    bool initWithFile(const std::string& plistFile);
    // Reads the file's definition and loads and decodes its texture now (where frames
    // are drawn), so a later create() of the same name reads no file; false when the
    // file cannot be used.
    static bool preload(const std::string& plistFile);
    // The texture the file's particles draw, from the texture cache (added, not decoded);
    // nullptr when the file cannot be used or draws plain squares.
    static Texture2D* textureOf(const std::string& plistFile);
    // Forgets every definition read so far (tests that rewrite particle files).
    static void purgeDefinitions();

    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    // Sets the mean particle life in seconds.
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    void setDuration(float seconds) { duration_ = seconds; } // -1 = endless
    float getDuration() const { return duration_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // An endless decoration need not be drawn anew every frame: with n > 1 its particles
    // still live and move every frame (the same random draws, lives and counts), but what
    // is drawn is refreshed only on every n-th frame of the director, the same frames for
    // every such system, so a still board with several of them redraws on one frame in n.
    void setShownEvery(int frames) { shownEvery_ = frames; }
    int getShownEvery() const { return shownEvery_; }
    void setTotalParticles(int n);
    int getTotalParticles() const { return totalParticles_; }
    int getParticleCount() const { return int(particles_.size() + countedLives_.size()); }
    // The particles that move and draw; where frames are never drawn every particle is
    // only counted (its life kept, its shares of the random source drawn and dropped).
    int getMovingParticleCount() const { return int(particles_.size()); }
    bool isActive() const { return active_; }
    void stopSystem();
    void resetSystem();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawContext& ctx) override;

    struct Config;     // the emitter's shape, read from the file
    struct Definition; // everything read from the file, shared by every system of it
    static std::shared_ptr<const Definition> definitionFor(const std::string& plistFile);

private:
    struct Particle {
        Vec2 pos, dir;
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation, life;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    void emitOne();
    void emitCounted();
    std::unique_ptr<Config> config_;
    std::vector<Particle> particles_;
    // Particles of a run that draws nothing: their lives alone, which decide when the
    // pool has room and when a finished system leaves, exactly as the moving ones do.
    std::vector<float> countedLives_;
    // What is drawn when shownEvery_ > 1: the particles as they were last refreshed.
    std::vector<Particle> shown_;
    int shownEvery_ = 1;
    bool shownOnce_ = false;
    RefPtr<Texture2D> texture_;
    float emissionRate_ = 0.0f, emitCounter_ = 0.0f, elapsed_ = 0.0f;
    float life_ = 1.0f, lifeVar_ = 0.0f, duration_ = -1.0f;
    int totalParticles_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
