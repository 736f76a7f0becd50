/*
 * Checks that animations read from a plist get the right frames, loops and duration, and that a
 * sprite plays them frame by frame. Every test starts from an atlas of four small frames and an
 * animation file that also names a frame the atlas lacks. The atlas is loaded first, because an
 * animation's frames are looked up by name when its file is added, and names not found then are
 * dropped. Both caches are shared singletons, filled anew in SetUp.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/ui/scene_fixture.h"

#include "platform/nodes/sprite.h"

#include <gtest/gtest.h>

namespace {

using testing_support::SceneFixture;
using testing_support::TempAssets;

// Three kinds of entry: "icebreak" is complete, "blink" has no loops key and a missing frame in
// the middle, and "nothing" names only a missing frame.
constexpr const char* kAnimations = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>animations</key>
  <dict>
    <key>icebreak</key>
    <dict>
      <key>frames</key>
      <array><string>f0.png</string><string>f1.png</string><string>f2.png</string></array>
      <key>delay</key><real>0.05</real>
      <key>loops</key><integer>2</integer>
    </dict>
    <key>blink</key>
    <dict>
      <key>frames</key>
      <array><string>f0.png</string><string>gone.png</string><string>f1.png</string></array>
      <key>delay</key><real>0.1</real>
    </dict>
    <key>nothing</key>
    <dict>
      <key>frames</key><array><string>gone.png</string></array>
      <key>delay</key><real>0.1</real>
    </dict>
  </dict>
  <key>properties</key><dict><key>format</key><integer>1</integer></dict>
</dict>
</plist>
)";

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 40 by 10 pixels hold the four 10 by 10 frames side by side, at x 0, 10, 20 and 30. No
        // animation uses start.png, so a sprite showing it is plainly not playing.
        assets.png("frames.png", 40, 10);
        assets.atlas("frames.plist", "frames.png",
                     {{"start.png", 0, 0, 10, 10},
                      {"f0.png", 10, 0, 10, 10},
                      {"f1.png", 20, 0, 10, 10},
                      {"f2.png", 30, 0, 10, 10}});
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frames.plist"));
        assets.write("anims.plist", kAnimations);
        ASSERT_TRUE(cache->addAnimationsWithFile("anims.plist"));
    }
    TempAssets assets;
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
};

// 3 frames * 0.05 s * 2 loops = 0.3 s for "icebreak". "blink" keeps 2 of its 3 frames and, without
// a loops key, plays once: 2 * 0.1 s * 1 = 0.2 s.
TEST_F(AnimationTest, DurationIsFramesTimesDelayTimesLoops) {
    struct Case {
        const char* name;
        std::size_t frames;
        unsigned loops;
        float duration;
    };
    // "blink" lost the frame that does not exist; "nothing" had no frame left at all.
    const Case cases[] = {{"icebreak", 3, 2, 0.3f}, {"blink", 2, 1, 0.2f}};
    for (const Case& c : cases) {
        engine::Animation* a = cache->getAnimation(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->getFrames().size(), c.frames) << c.name;
        EXPECT_EQ(a->getLoops(), c.loops) << c.name;
        EXPECT_NEAR(a->getDuration(), c.duration, 1e-6) << c.name;
    }
    // An entry left without frames is not cached at all, so callers get null and not an empty
    // animation. Adding the file still succeeded in SetUp.
    EXPECT_EQ(cache->getAnimation("nothing"), nullptr);
    // Two entries name gone.png, yet the log mentions it once.
    EXPECT_EQ(assets.linesWith("missing frame 'gone.png'"), 1);
}

TEST_F(AnimationTest, AMissingAnimationIsNullAndLoggedOnce) {
    EXPECT_EQ(cache->getAnimation("firework"), nullptr);
    // The second lookup is what shows that the log line is not repeated.
    EXPECT_EQ(cache->getAnimation("firework"), nullptr);
    EXPECT_EQ(assets.linesWith("missing animation 'firework'"), 1);
    EXPECT_FALSE(cache->addAnimationsWithFile("no_such.plist"));
}

TEST_F(AnimationTest, AnimateShowsEachFrameForItsDelayAndRestoresTheOriginal) {
    SceneFixture fx;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("start.png");
    ASSERT_NE(sprite, nullptr);
    fx.scene->addChild(sprite);
    engine::Animation* animation = cache->getAnimation("icebreak");
    // Set before the action is created from the animation; it is what brings start.png back at the
    // end.
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(engine::Animate::create(animation));

    // 0.05 s per frame is 3 frames at 60 fps; two loops of f0 f1 f2 over 18 frames.
    const char* expected[] = {"f0", "f0", "f0", "f1", "f1", "f1", "f2", "f2", "f2",
                              "f0", "f0", "f0", "f1", "f1", "f1", "f2", "f2"};
    // Names the frame on the sprite by comparing pointers with the cache's frames, which works
    // because the cache hands out the same object for a name each time. "?" stands for a frame
    // that is none of the four.
    auto shown = [&] {
        engine::SpriteFrame* f = sprite->getSpriteFrame();
        for (const char* n : {"start", "f0", "f1", "f2"}) {
            if (f == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string(n) +
                                                                                   ".png")) {
                return std::string(n);
            }
        }
        return std::string("?");
    };
    for (int frame = 1; frame <= 17; ++frame) {
        fx.loop.step();
        // Exact frame boundaries may fall either side in floating point; check mid-frames.
        if (frame % 3 != 0) {
            // Steps count from 1 and the array from 0: step 4 reads expected[3], the first "f1".
            // Steps 3, 6, 9 and so on fall on a border and are left out.
            EXPECT_EQ(shown(), expected[frame - 1]) << "frame " << frame;
        }
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u) << "frame " << frame;
    }
    // Step 18 reaches 18 / 60 = 0.3 s, the full duration, so the action ends and is removed in
    // this very step.
    fx.loop.step();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), "start");
}

} // namespace
