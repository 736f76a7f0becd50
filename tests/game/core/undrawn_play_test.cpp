// A run that draws nothing (the runner without --draw, the bot, the soak) plays exactly
// as one that draws, yet decodes no picture and moves no particle.
#include "game/core/game_scene.h"
#include "platform/assets/texture_cache.h"
#include "platform/engine/director.h"
#include "platform/nodes/particle_system.h"
#include "sim/level_harness.h"
#include "sim/soak_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

void forEachParticleSystem(engine::Node* node,
                           const std::function<void(engine::ParticleSystem&)>& visit) {
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(node)) {
        visit(*system);
    }
    for (engine::Node* child : node->getChildren()) {
        forEachParticleSystem(child, visit);
    }
}

struct Played {
    std::vector<std::string> dumps;
    std::vector<std::string> decoded; // pictures with a file this run decoded
    int particles = 0;                // most particles alive after any swipe
    int moving = 0;                   // most of them moving
};

// The pictures with a file that are decoded or being decoded.
std::set<const engine::Texture2D*> decodedPictures() {
    std::set<const engine::Texture2D*> out;
    for (const auto& texture : engine::TextureCache::getInstance()->allTextures()) {
        if (!texture->getPath().empty() && (texture->isDecoded() || texture->isDecodeUnderWay())) {
            out.insert(texture.get());
        }
    }
    return out;
}

// Level 8 played by random legal swipes, specials included, with a dump after each.
Played play(bool draw) {
    const std::set<const engine::Texture2D*> before = decodedPictures(); // earlier tests'
    sim::HarnessOptions options;
    options.seed = 11;
    options.draw = draw;
    sim::LevelHarness harness(options);
    Played out;
    if (!harness.startLevel(8) || !sim::settleFully(harness, 20)) {
        ADD_FAILURE() << "level 8 did not start";
        return out;
    }
    std::mt19937 pick(5);
    for (int i = 0; i < 12; ++i) {
        const std::vector<sim::SoakSwipe> choices = sim::legalSwipes(true);
        if (choices.empty() || harness.game() == nullptr || !harness.game()->isLevelActive) {
            break;
        }
        const sim::SoakSwipe s =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(pick)];
        harness.swipe(s.row, s.column, s.direction);
        harness.step(40);
        int alive = 0, moving = 0;
        forEachParticleSystem(engine::Director::getInstance()->getRunningScene(),
                              [&](engine::ParticleSystem& system) {
                                  alive += system.getParticleCount();
                                  moving += system.getMovingParticleCount();
                              });
        out.particles = std::max(out.particles, alive);
        out.moving = std::max(out.moving, moving);
        sim::settleFully(harness, 20);
        out.dumps.push_back(harness.dumpJson());
    }
    for (const engine::Texture2D* texture : decodedPictures()) {
        if (before.count(texture) == 0) {
            out.decoded.push_back(texture->getPath());
        }
    }
    return out;
}

TEST(UndrawnPlay, PlaysAsADrawnRunWithoutDecodingOrMovingParticles) {
    const Played undrawn = play(false); // first: the drawn run leaves pictures decoded
    const Played drawn = play(true);
    ASSERT_FALSE(drawn.dumps.empty());
    EXPECT_EQ(undrawn.dumps, drawn.dumps);
    // The same particles are alive (they decide nothing, but they are counted the same).
    EXPECT_GT(drawn.particles, 0);
    EXPECT_EQ(undrawn.particles, drawn.particles);
    EXPECT_GT(drawn.moving, 0);
    EXPECT_EQ(undrawn.moving, 0);
    EXPECT_FALSE(drawn.decoded.empty());
    for (const std::string& path : undrawn.decoded) {
        ADD_FAILURE() << "decoded " << path;
    }
}

} // namespace
