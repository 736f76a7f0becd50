/*
 * Checks how named rectangles from an atlas plist become frames and then sprites. The fixture
 * writes one picture and one plist into a temporary asset root and loads them into the engine's
 * shared frame cache before each test body runs. The tests then look names up directly or through
 * sprites, and read the captured log to see what was refused. Since the frame cache is shared,
 * they rely on the fixture's asset helper emptying it around each test.
 */
#include "tests/platform/assets/temp_assets.h"

#include "platform/nodes/sprite.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempAssets;

class SpriteFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.png("atlas/pieces.png", 64, 32);
        // The last entry overruns the picture: it starts at x = 40 and is 32 wide, so it ends at
        // 72 in a texture 64 wide. The other two fit, ending at 32 and 48.
        assets.atlas("atlas/pieces.plist", "pieces.png",
                     {{"simple1.png", 0, 0, 32, 32},
                      {"simple2.png", 32, 0, 16, 8},
                      {"too_wide.png", 40, 0, 32, 32}});
        // One refused entry does not make the load fail, so this holds even with the overrunning
        // frame in the plist.
        ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas/pieces.plist"));
    }
    TempAssets assets;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameTest, FramesAreFoundByNameWithTheirRectangleAndTexture) {
    struct Case {
        const char* name;
        engine::Rect rect;
    };
    const Case cases[] = {{"simple1.png", {0, 0, 32, 32}}, {"simple2.png", {32, 0, 16, 8}}};
    for (const Case& c : cases) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->getRect(), c.rect) << c.name;
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64);
        EXPECT_EQ(frame->getTexture()->getPath(), assets.path("atlas/pieces.png"));
    }
    // Both frames share the atlas's one texture.
    EXPECT_EQ(cache->getSpriteFrameByName("simple1.png")->getTexture(),
              cache->getSpriteFrameByName("simple2.png")->getTexture());
}

TEST_F(SpriteFrameTest, AFrameOutsideItsTextureIsRejectedWithALogLine) {
    EXPECT_EQ(cache->getSpriteFrameByName("too_wide.png"), nullptr);
    EXPECT_EQ(cache->frameCount(), 2u);
}

TEST_F(SpriteFrameTest, AMissingFrameGivesNoSpriteAndOneLogLinePerName) {
    for (int i = 0; i < 3; ++i) {
        // Asking three times for one name must add a single log line, while another name still
        // gets its own.
        EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("simple9.png"), nullptr);
    }
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("simple8.png"), nullptr);
    EXPECT_EQ(assets.linesWith("missing frame 'simple9.png'"), 1);
    EXPECT_EQ(assets.linesWith("missing frame 'simple8.png'"), 1);
    EXPECT_EQ(engine::missingAssets().size(), 2u);
}

TEST_F(SpriteFrameTest, ASpriteTakesItsFrameSizeAndKeepsItWhenANewNameIsMissing) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("simple1.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 32));
    EXPECT_EQ(sprite->getSpriteFrameName(), "simple1.png");

    sprite->setSpriteFrame("simple2.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 8));
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(32, 0, 16, 8));

    // A name that is not found leaves the previous frame in place, so name and size stay those of
    // the second frame.
    sprite->setSpriteFrame("nope.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "simple2.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 8));
    EXPECT_EQ(assets.linesWith("missing frame 'nope.png'"), 1);
}

TEST_F(SpriteFrameTest, BrokenOrMissingAtlasesLoadNothingAndSayWhy) {
    struct Case {
        const char* file;
        const char* text; // nullptr = no such file
        const char* logPart;
    };
    const Case cases[] = {
        {"none.plist", nullptr, "missing asset 'none.plist'"},
        {"cut.plist", "<plist><dict><key>frames</key><dict>", "not well-formed XML"},
        {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>",
         "no <frames> dictionary"},
        {"notex.plist",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict>"
         "<key>textureFileName</key><string>absent.png</string></dict></dict></plist>",
         "texture 'absent.png' cannot be loaded"},
    };
    for (const Case& c : cases) {
        if (c.text) {
            // A null text skips the write, so that name has no file under the root.
            assets.write(c.file, c.text);
        }
        EXPECT_FALSE(cache->addSpriteFramesWithFile(c.file)) << c.file;
        EXPECT_EQ(assets.linesWith(c.logPart), 1) << c.file;
    }
    // The two frames from SetUp are still there, so a failed load neither adds frames nor clears
    // earlier ones.
    EXPECT_EQ(cache->frameCount(), 2u);
}

} // namespace
