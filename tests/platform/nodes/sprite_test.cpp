/*
 * Checks the quad a sprite hands to the renderer: its corners, texture coordinates and vertex
 * colours. The fixture registers one named frame in a small atlas, and drawOne visits a sprite
 * through a capturing renderer and returns its single quad. The last test swaps the frame for an
 * image file and checks what the sprite then reports, including after a failed load.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/render/capturing_renderer.h"

#include "platform/nodes/sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::TempAssets;

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.png("atlas.png", 100, 50);
        // The frame starts at (10, 20) in the picture and is 30 x 20.
        assets.atlas("atlas.plist", "atlas.png", {{"piece.png", 10, 20, 30, 20}});
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    }
    engine::Quad drawOne(engine::Sprite* s, const engine::DrawContext& ctx = {}) {
        testing_support::CapturingRenderer r;
        r.begin();
        s->visit(r, ctx);
        r.endFrame();
        EXPECT_EQ(r.drawn.size(), 1u);
        // Falls back to an empty quad so that a failed draw shows up as test failures and not as a
        // read past the end.
        return r.drawn.empty() ? engine::Quad{} : r.drawn[0].quad;
    }
    TempAssets assets;
};

TEST_F(SpriteTest, AFrameMapsToItsPartOfTheTextureTheRightWayUp) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("piece.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(Vec2(200, 300)); // anchored at its centre
    struct Case {
        bool flipX, flipY;
        float u0, v0, u1, v1; // bottom-left and top-right texture coordinates
    };
    // The frame spans x 10..40, y 20..40 from the top of a 100 x 50 texture.
    const Case cases[] = {{false, false, 0.1f, 0.8f, 0.4f, 0.4f},
                          {true, false, 0.4f, 0.8f, 0.1f, 0.4f},
                          {false, true, 0.1f, 0.4f, 0.4f, 0.8f}};
    // Centred on (200, 300), the 30 x 20 frame reaches 15 and 10 to each side, and flipping must
    // not move it. Texture v grows downwards, so the bottom edge is 40 / 50 = 0.8 and the top 20 /
    // 50 = 0.4; a flip only swaps the u or the v pair.
    for (const Case& c : cases) {
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        const engine::Quad q = drawOne(s);
        EXPECT_FLOAT_EQ(q.bl.pos.x, 185);
        EXPECT_FLOAT_EQ(q.bl.pos.y, 290);
        EXPECT_FLOAT_EQ(q.tr.pos.x, 215);
        EXPECT_FLOAT_EQ(q.tr.pos.y, 310);
        EXPECT_FLOAT_EQ(q.bl.u, c.u0);
        EXPECT_FLOAT_EQ(q.bl.v, c.v0);
        EXPECT_FLOAT_EQ(q.tr.u, c.u1);
        EXPECT_FLOAT_EQ(q.tr.v, c.v1);
    }
}

TEST_F(SpriteTest, ColourAndCascadedOpacityArePremultipliedIntoTheVertices) {
    engine::Sprite* s = engine::Sprite::create("atlas.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), engine::Size(100, 50));
    s->setColor(engine::Color3B{255, 0, 100});
    engine::DrawContext ctx;
    ctx.opacity = 128;
    const engine::Quad q = drawOne(s, ctx);
    // Each channel is scaled by 128 / 255: 255 becomes 128, and 100 becomes 50.2, stored as 50.
    EXPECT_EQ(q.bl.color, (engine::Color4B{128, 0, 50, 128}));
}

TEST_F(SpriteTest, ShowingAnImageFileReplacesTheFrame) {
    assets.png("other.png", 8, 4);
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("piece.png");
    ASSERT_NE(s, nullptr);
    s->setTexture("other.png");
    // A picture loaded from a file belongs to no atlas frame, so both the frame and its name must
    // be cleared and the size taken from the image.
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(s->getSpriteFrameName(), "");
    EXPECT_EQ(s->getContentSize(), engine::Size(8, 4));
    s->setTexture("absent.png"); // a missing picture keeps the shown one
    EXPECT_EQ(s->getContentSize(), engine::Size(8, 4));
    EXPECT_EQ(assets.linesWith("missing image 'absent.png'"), 1);
}

} // namespace
