/*
 * Drives particle systems through a real scene and frame loop, then compares live counts, drawn
 * quads and the state of the shared random source with numbers worked out by hand. Definitions are
 * small plist files written to a temporary asset root, so each test picks rates and lifetimes that
 * come to whole frames at 60 a second. Counts are read from the system after stepping the loop;
 * positions, texture and blend are read by visiting the system with a capturing renderer. The
 * random source, the definition cache and the Director are shared by the process, so tests that
 * depend on them seed, purge or restore them.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/render/capturing_renderer.h"
#include "tests/platform/ui/scene_fixture.h"

#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "platform/nodes/particle_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::ParticleSystem;
using testing_support::SceneFixture;
using testing_support::TempAssets;

// Builds a gravity-mode definition around four chosen numbers. The lifespan variance is zero, so
// particles born on the same frame die on the same frame and the counts can be predicted exactly;
// speed, angle and source position still vary, which gives the random source something to decide.
std::string particleFile(int maxParticles, double duration, double life, double rate) {
    // std::to_string prints six decimals, so 4 becomes "4.000000". The test that edits this text
    // by search and replace relies on that spelling.
    auto real = [](const char* key, double v) {
        return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>\n";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" +
           real("maxParticles", maxParticles) + real("duration", duration) +
           real("particleLifespan", life) + real("particleLifespanVariance", 0) +
           real("emissionRate", rate) + real("angle", 90) + real("angleVariance", 180) +
           real("speed", 100) + real("speedVariance", 50) + real("gravityy", -200) +
           real("startParticleSize", 20) + real("finishParticleSize", 4) +
           real("startColorRed", 1) + real("startColorAlpha", 1) + real("finishColorAlpha", 0) +
           real("sourcePositionVariancex", 10) + real("blendFuncSource", 770) +
           real("blendFuncDestination", 1) +
           "<key>emitterType</key><integer>0</integer>\n"
           "<key>textureFileName</key><string>spark.png</string>\n</dict></plist>\n";
}

// Supplies two definitions to each test: a burst that ends by itself and an endless emitter that
// its pool holds back.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.png("particle/spark.png", 8, 8);
        // 1 particle a frame at 60 fps, each living 15 frames, for 30 frames.
        assets.write("particle/burst.plist", particleFile(100, 0.5, 0.25, 60));
        // 2 a frame, living 30 frames, but a pool of only 50.
        assets.write("particle/endless.plist", particleFile(50, -1, 0.5, 120));
    }
    // Declared before the scene fixture, so it is constructed first and destroyed last: the files
    // are there for as long as the scene is.
    TempAssets assets;
    SceneFixture fx;
};

// Follows one burst through its whole life. The count climbs by one a frame to 15, holds while
// births and deaths balance, then falls by one a frame once emission has stopped.
TEST_F(ParticleSystemTest, AFiniteSystemRampsUpHoldsStopsAndRemovesItself) {
    ParticleSystem* ps = ParticleSystem::create("particle/burst.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isAutoRemoveOnFinish());
    fx.scene->addChild(ps);
    // Holds a reference of the test's own, because the scene drops the system on the last frame
    // and its count and parent are still read after that.
    engine::RefPtr<ParticleSystem> watch(ps);
    // Frame number -> particles alive after it.
    const std::map<int, int> expected{{1, 1},   {2, 2},   {14, 14}, {15, 15}, {16, 15},
                                      {30, 15}, {31, 14}, {40, 5},  {44, 1}};
    // Frame 16 bears one particle and loses the first, so 15 remain. The last birth is on frame
    // 30; from there one dies each frame, giving 15 - 10 = 5 on frame 40 and 1 on frame 44.
    for (int frame = 1; frame <= 44; ++frame) {
        fx.loop.step();
        if (auto it = expected.find(frame); it != expected.end()) {
            EXPECT_EQ(ps->getParticleCount(), it->second) << "frame " << frame;
        }
        // Emission ends at 30 / 60 = 0.5 seconds, but the system must stay in the scene until its
        // last particle is gone, or the particles still in flight would vanish.
        EXPECT_EQ(ps->isActive(), frame < 30) << "frame " << frame;
        EXPECT_EQ(ps->getParent(), fx.scene) << "frame " << frame;
    }
    fx.loop.step(); // the last particle dies: the system leaves the scene
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(fx.scene->getChildrenCount(), 0u);
}

// A duration of -1 means no end. Two births a frame over a 30-frame life would settle at 60, so
// the pool of 50 is what limits the count, and it fills on frame 25.
TEST_F(ParticleSystemTest, AnEndlessSystemIsCappedByItsPoolAndStays) {
    ParticleSystem* ps = ParticleSystem::create("particle/endless.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->isAutoRemoveOnFinish());
    fx.scene->addChild(ps);
    const std::map<int, int> expected{{1, 2}, {10, 20}, {24, 48}, {25, 50}, {26, 50}, {60, 50}};
    for (int frame = 1; frame <= 60; ++frame) {
        fx.loop.step();
        if (auto it = expected.find(frame); it != expected.end()) {
            EXPECT_EQ(ps->getParticleCount(), it->second) << "frame " << frame;
        }
    }
    // A long run on top shows that a full pool neither ends the system nor lets the count drift.
    fx.loop.advance(10.0);
    EXPECT_EQ(ps->getParticleCount(), 50);
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParent(), fx.scene);
}

// Checks that values set from code replace those of the file: the settled count is rate times
// life, for example 60 x 0.25 = 15.
TEST_F(ParticleSystemTest, TheGameSettersChangeTheSteadyCount) {
    struct Case {
        float life;
        float rate;
        int steady; // rate x life
    };
    const Case cases[] = {{0.25f, 60, 15}, {1.0f, 60, 60}, {0.5f, 30, 15}, {0.25f, 240, 60}};
    for (const Case& c : cases) {
        ParticleSystem* ps = ParticleSystem::create("particle/endless.plist");
        ASSERT_NE(ps, nullptr);
        // The file's pool of 50 would cut off the two cases that settle at 60, so it is raised
        // well clear of them first.
        ps->setTotalParticles(1000);
        ps->setLife(c.life);
        ps->setEmissionRate(c.rate);
        fx.scene->addChild(ps);
        // Two seconds is twice the longest life among the cases, so births and deaths have evened
        // out by the time of the count.
        fx.loop.advance(2.0);
        EXPECT_EQ(ps->getParticleCount(), c.steady) << "life " << c.life << " rate " << c.rate;
        ps->removeFromParent();
    }
}

// All the bursts are in the scene together before a frame runs, so they finish on the same frame
// and the scene has to cope with a thousand children leaving during one update.
TEST_F(ParticleSystemTest, FinishedBurstsDoNotPileUp) {
    for (int i = 0; i < 1000; ++i) {
        ParticleSystem* ps = ParticleSystem::create("particle/burst.plist");
        ASSERT_NE(ps, nullptr);
        fx.scene->addChild(ps);
    }
    ParticleSystem* kept = ParticleSystem::create("particle/burst.plist");
    // With self-removal off this one outlives its particles, which makes it the single child
    // expected below.
    kept->setAutoRemoveOnFinish(false);
    fx.scene->addChild(kept);
    // A burst is over after 0.5 seconds of emission plus 0.25 of life, so one second covers it.
    fx.loop.advance(1.0);
    ASSERT_EQ(fx.scene->getChildrenCount(), 1u);
    EXPECT_EQ(kept->getParticleCount(), 0);
    EXPECT_FALSE(kept->isActive());
    kept->resetSystem(); // a kept system can fire again
    fx.loop.step();
    EXPECT_EQ(kept->getParticleCount(), 1);
}

// Replays a run from a seed and compares positions, so a random draw from any source other than
// the seeded one would show up as a difference.
TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [&](std::uint32_t seed) {
        // Seeded ahead of create, so that any draw made while the system is built or emits belongs
        // to the repeatable sequence.
        engine::seedRandom(seed);
        ParticleSystem* ps = ParticleSystem::create("particle/endless.plist");
        fx.scene->addChild(ps);
        // 20 frames at two births each give 40 particles: under the pool of 50 and short of the
        // 30-frame life, so none has been dropped or has died.
        fx.loop.step(20);
        testing_support::CapturingRenderer r;
        r.begin();
        ps->visit(r, engine::DrawContext{});
        r.endFrame();
        ps->removeFromParent();
        std::vector<float> xs;
        for (const auto& d : r.drawn) {
            xs.push_back(d.quad.bl.pos.x);
            xs.push_back(d.quad.tr.pos.y);
        }
        return xs;
    };
    const auto a = run(7);
    EXPECT_EQ(a.size(), 80u); // 40 particles, two coordinates each
    EXPECT_EQ(run(7), a);
    // Another seed has to give other positions; without this the test would also pass for
    // particles that ignore the random source.
    EXPECT_NE(run(8), a);
}

// Three frames at two births each make six quads. They share one texture and one blend, so they
// must reach the renderer as a single draw call.
TEST_F(ParticleSystemTest, ParticlesDrawWithTheirTextureAndPremultipliedBlend) {
    ParticleSystem* ps = ParticleSystem::create("particle/endless.plist");
    fx.scene->addChild(ps);
    fx.loop.step(3);
    testing_support::CapturingRenderer r;
    r.begin();
    ps->visit(r, engine::DrawContext{});
    r.endFrame();
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(r.drawn.size(), 6u);
    EXPECT_EQ(r.drawn[0].texture, engine::TextureCache::getInstance()->getTextureForKey(
                                      assets.path("particle/spark.png")));
    // "source alpha, one" on premultiplied pixels is "one, one".
    EXPECT_EQ(r.drawn[0].blend, engine::BlendFunc::additive());
    EXPECT_EQ(r.stats().drawCalls, 1u);
}

// A pool of one particle with no variances given makes the path exact, so its position can be
// checked against plain trigonometry.
TEST_F(ParticleSystemTest, RadiusModeParticlesCircleInwardsFromTheirStartRadius) {
    assets.write("particle/ring.plist",
                 "<plist><dict><key>maxParticles</key><integer>1</integer>"
                 "<key>duration</key><real>-1</real><key>emitterType</key><integer>1</integer>"
                 "<key>particleLifespan</key><real>1</real><key>emissionRate</key><real>60</real>"
                 "<key>maxRadius</key><real>100</real><key>minRadius</key><real>0</real>"
                 "<key>rotatePerSecond</key><real>90</real><key>angle</key><real>0</real>"
                 "<key>startParticleSize</key><real>10</real>"
                 "<key>finishParticleSize</key><real>10</real></dict></plist>");
    ParticleSystem* ps = ParticleSystem::create("particle/ring.plist");
    ASSERT_NE(ps, nullptr);
    fx.scene->addChild(ps);
    // The middle of two opposite corners is the centre of the quad, whatever its size or rotation.
    auto centre = [&] {
        testing_support::CapturingRenderer r;
        r.begin();
        ps->visit(r, engine::DrawContext{});
        r.endFrame();
        EXPECT_EQ(r.drawn.size(), 1u);
        const auto& q = r.drawn.at(0).quad;
        return engine::Vec2((q.bl.pos.x + q.tr.pos.x) / 2, (q.bl.pos.y + q.tr.pos.y) / 2);
    };
    // Radius 100 shrinking by 100 a second; the angle turns 90 degrees a second.
    fx.loop.step(1);
    // On its first frame the particle has not moved yet. Angle 0 at radius 100 lands at x = -100,
    // because the offset is taken as minus cosine and minus sine times the radius.
    engine::Vec2 c = centre();
    EXPECT_NEAR(c.x, -100, 0.01);
    EXPECT_NEAR(c.y, 0, 0.01);
    fx.loop.step(30); // half its life: radius 50 at 45 degrees
    c = centre();
    // 50 x cos 45 degrees = 35.355, and the sine is the same, both with the minus sign.
    EXPECT_NEAR(c.x, -35.355, 0.05);
    EXPECT_NEAR(c.y, -35.355, 0.05);
}

// Covers a file that does not exist, one whose pool is zero and one cut off in the middle. Each
// gives nullptr rather than an empty system.
TEST_F(ParticleSystemTest, UnusableParticleFilesGiveNoSystem) {
    assets.write("particle/empty.plist", particleFile(0, 1, 1, 1));
    assets.write("particle/cut.plist", "<plist><dict><key>maxParticles</key>");
    for (const char* f : {"particle/absent.plist", "particle/empty.plist", "particle/cut.plist"}) {
        EXPECT_EQ(ParticleSystem::create(f), nullptr) << f;
        // The second attempt must fail as well but add no second log line, so a missing effect
        // fired again and again does not flood the log.
        EXPECT_EQ(ParticleSystem::create(f), nullptr) << f;
        EXPECT_EQ(assets.linesWith(std::string("missing particle '") + f + "'"), 1) << f;
    }
    // Of the three files, the one with a zero pool is the one reported with this reason, and once
    // for its two attempts.
    EXPECT_EQ(assets.linesWith("maxParticles missing or not positive"), 1);
}

TEST_F(ParticleSystemTest, ASecondSystemOfAFileReadsNoFile) {
    // Preloading reads the definition and decodes the texture; afterwards neither file
    // is needed again, as in a clear that fires dozens of bursts in one frame.
    ASSERT_TRUE(ParticleSystem::preload("particle/burst.plist"));
    const std::size_t textures = engine::TextureCache::getInstance()->textureCount();
    std::filesystem::remove(assets.path("particle/burst.plist"));
    std::filesystem::remove(assets.path("particle/spark.png"));
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* ps = ParticleSystem::create("particle/burst.plist");
        ASSERT_NE(ps, nullptr) << i;
        EXPECT_EQ(ps->getTotalParticles(), 100);
        EXPECT_NEAR(ps->getDuration(), 0.5f, 1e-6f);
        EXPECT_NEAR(ps->getEmissionRate(), 60.0f, 1e-4f);
        EXPECT_EQ(ps->getBlendFunc(),
                  (engine::BlendFunc{engine::BlendFactor::One, engine::BlendFactor::One}));
    }
    // The three systems share the texture decoded by the preload; none of them added another.
    EXPECT_EQ(engine::TextureCache::getInstance()->textureCount(), textures);
    // Forgetting the definitions makes the next system read the (now missing) file.
    ParticleSystem::purgeDefinitions();
    EXPECT_EQ(ParticleSystem::create("particle/burst.plist"), nullptr);
}

// Both files have the same relative name, so a definition cache keyed by that name alone would
// hand back the first root's pool of 100 instead of 7.
TEST_F(ParticleSystemTest, TheSameNameUnderAnotherAssetRootIsAnotherFile) {
    ASSERT_NE(ParticleSystem::create("particle/burst.plist"), nullptr);
    TempAssets other; // a second root with a different file of the same name
    other.png("particle/spark.png", 8, 8);
    other.write("particle/burst.plist", particleFile(7, 0.5, 0.25, 60));
    ParticleSystem* ps = ParticleSystem::create("particle/burst.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), 7);
}

} // namespace

namespace {

// Where nothing is drawn a particle is only counted: the same counts frame by frame and
// the same draws from the shared random source, for each kind of emitter.
TEST_F(ParticleSystemTest, CountedParticlesLiveAndDrawAsMovingOnesDo) {
    struct Case {
        const char* name;
        std::string from, to; // a change to the burst's file
    };
    // Each replacement text occurs once in the generated file: "4.000000" as a whole value is the
    // finish size, and the integer 0 is the emitter type.
    const std::vector<Case> cases = {
        {"gravity mode", "", ""},
        {"end size as start", "<real>4.000000</real>", "<real>-1.000000</real>"},
        {"radius mode", "<integer>0</integer>", "<integer>1</integer>"},
    };
    for (const Case& c : cases) {
        std::string text = particleFile(30, 0.5, 0.25, 90);
        // Gives lifetimes a random spread, so the two runs agree on their counts only if they take
        // the same draws in the same order.
        text.replace(text.find("particleLifespanVariance</key><real>0.000000"),
                     std::string("particleLifespanVariance</key><real>0.000000").size(),
                     "particleLifespanVariance</key><real>0.200000");
        if (!c.from.empty()) {
            const std::size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.name;
            text.replace(at, c.from.size(), c.to);
        }
        assets.write(std::string("particle/case.plist"), text);
        // The cases rewrite one file name, so a definition remembered from the previous case would
        // be used in place of the new text.
        ParticleSystem::purgeDefinitions();
        auto run = [&](bool drawn) {
            engine::Director::getInstance()->setFramesDrawn(drawn);
            engine::seedRandom(3);
            ParticleSystem* ps = ParticleSystem::create("particle/case.plist");
            ps->retain(); // a finished burst removes itself and would be freed under us
            fx.scene->addChild(ps);
            std::vector<int> counts;
            for (int frame = 0; frame < 60 && ps->getParent() != nullptr; ++frame) {
                fx.loop.step(1);
                counts.push_back(ps->getParticleCount());
                // Particles are simulated as moving ones when frames are drawn; otherwise the
                // count is kept with none of them moving.
                EXPECT_EQ(ps->getMovingParticleCount(), drawn ? ps->getParticleCount() : 0);
            }
            counts.push_back(int(engine::randomEngine()() % 100000)); // the source's state
            if (ps->getParent() != nullptr) {
                ps->removeFromParent();
            }
            ps->release();
            // The Director outlives this run, so drawing is switched back on for whatever uses it
            // next.
            engine::Director::getInstance()->setFramesDrawn(true);
            return counts;
        };
        const std::vector<int> moving = run(true);
        EXPECT_EQ(run(false), moving) << c.name;
        // A burst that never left would fill all 60 frames and, with the random value added, give
        // 61 entries.
        EXPECT_LT(moving.size(), 61u) << c.name << ": the burst should end and leave";
    }
}

} // namespace

namespace {

// The quads one visit of `ps` draws, as their corners.
std::vector<float> drawnCorners(ParticleSystem* ps) {
    testing_support::CapturingRenderer r;
    r.begin();
    ps->visit(r, engine::DrawContext{});
    r.endFrame();
    std::vector<float> corners;
    for (const auto& d : r.drawn) {
        // Alpha is kept next to the corners, so a particle that fades without moving still counts
        // as changed.
        corners.insert(corners.end(), {d.quad.bl.pos.x, d.quad.bl.pos.y, d.quad.tr.pos.x,
                                       d.quad.tr.pos.y, float(d.quad.bl.color.a)});
    }
    return corners;
}

} // namespace

// Compares a system refreshed on each frame with one refreshed on every third. Counts and random
// draws must match throughout; the drawn quads may lag, but must be exact on refresh frames.
TEST_F(ParticleSystemTest, ASystemShownEveryThirdFrameLivesAsEverAndRedrawsOnlyOnThoseFrames) {
    const auto run = [&](int shownEvery, std::vector<std::vector<float>>& frames) {
        engine::seedRandom(11);
        ParticleSystem* ps = ParticleSystem::create("particle/endless.plist");
        ps->setShownEvery(shownEvery);
        fx.scene->addChild(ps);
        std::vector<int> counts;
        for (int i = 0; i < 12; ++i) {
            fx.loop.step(1);
            frames.push_back(drawnCorners(ps));
            counts.push_back(ps->getParticleCount());
        }
        ps->removeFromParent();
        counts.push_back(engine::randomInt(0, 1 << 30)); // where the shared source stands
        return counts;
    };
    std::vector<std::vector<float>> everyFrame, third;
    EXPECT_EQ(run(1, everyFrame), run(3, third)) << "the same lives and random draws";
    // Refreshes follow the Director's frame number, not the system's age. If the last frame is 24,
    // the first is 13 and the refreshes fall on 15, 18, 21 and 24. A run of 12 frames is a
    // multiple of 3, so both runs start at the same point of the cycle.
    const std::uint64_t last = engine::Director::getInstance()->getTotalFrames();
    const std::uint64_t first = last - 12 + 1; // the frame of third[0]
    int refreshes = 0;
    for (std::size_t i = 0; i < third.size(); ++i) {
        const bool refresh = (first + i) % 3 == 0;
        refreshes += refresh ? 1 : 0;
        if (refresh) {
            EXPECT_EQ(third[i], everyFrame[i])
                << "frame " << i << " shows the particles as they are";
        } else if (i > 0) {
            EXPECT_EQ(third[i], third[i - 1]) << "frame " << i << " shows the last refresh again";
        }
    }
    // Any 12 frames in a row hold exactly four multiples of 3, wherever the run started.
    EXPECT_EQ(refreshes, 4);
}
