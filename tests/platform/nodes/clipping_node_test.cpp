/*
 * Checks how a clipping node decides what shows through its stencil, first as point queries and
 * then as recorded draws. The fixture builds a half-opaque picture, uses it as the stencil of a
 * node at (100, 100) and hangs that node under a root. The query tests ask isPointVisible after
 * changing threshold, inversion, scale or stencil visibility, while the draw test visits the whole
 * tree through a capturing renderer and reads back mask flags and clip depths.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/render/capturing_renderer.h"

#include "platform/nodes/clipping_node.h"
#include "platform/nodes/sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::TempAssets;

class ClippingNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 40 x 20: the left half opaque, the right half fully transparent.
        std::vector<std::uint8_t> px(40 * 20 * 4, 255);
        for (int y = 0; y < 20; ++y) {
            for (int x = 20; x < 40; ++x) {
                // Rows are 40 pixels of 4 bytes and offset 3 is alpha, so x = 20, y = 0 clears
                // byte 83. The colour bytes stay 255.
                px[std::size_t(y * 40 + x) * 4 + 3] = 0;
            }
        }
        assets.pngPixels("hole.png", 40, 20, px);
        stencil = engine::Sprite::create("hole.png");
        ASSERT_NE(stencil, nullptr);
        stencil->setAnchorPoint(Vec2(0, 0));
        clip = engine::ClippingNode::create(stencil);
        clip->setPosition(Vec2(100, 100));
        root = engine::Node::create();
        root->addChild(clip);
    }
    TempAssets assets;
    engine::Sprite* stencil = nullptr;
    engine::ClippingNode* clip = nullptr;
    // The counted reference that keeps the tree alive; clip is a plain pointer to root's child.
    engine::RefPtr<engine::Node> root;
};

TEST_F(ClippingNodeTest, VisibilityFollowsTheStencilPixelsTheThresholdAndInversion) {
    struct Case {
        Vec2 world;
        float threshold;
        bool inverted;
        bool visible;
    };
    const Case cases[] = {
        {{110, 110}, 0.05f, false, true}, // on the opaque half
        {{110, 110}, 0.05f, true, false},
        {{130, 110}, 0.05f, false, false}, // on the transparent half
        {{130, 110}, 0.05f, true, true},   // the board hole shows through
        {{130, 110}, 1.0f, false, true},   // threshold 1: the whole rectangle masks
        {{130, 110}, 1.0f, true, false},
        {{200, 200}, 0.05f, false, false}, // outside the stencil
        {{200, 200}, 0.05f, true, true},
    };
    // World points are taken back to the stencil's own space: x 110 is local 10, on the opaque
    // half, and x 130 is local 30, on the transparent one.
    for (const Case& c : cases) {
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        EXPECT_EQ(clip->isPointVisible(c.world), c.visible)
            << c.world.x << "," << c.world.y << " threshold " << c.threshold << " inverted "
            << c.inverted;
    }
}

TEST_F(ClippingNodeTest, TheStencilFollowsTheClippingNodesTransform) {
    clip->setAlphaThreshold(0.05f);
    clip->setScale(2.0f); // the opaque half now spans x 100..140
    // With scale 2, world x 135 is local 17.5, still opaque, while 145 is local 22.5, past the
    // edge at 20.
    EXPECT_TRUE(clip->isPointVisible(Vec2(135, 110)));
    EXPECT_FALSE(clip->isPointVisible(Vec2(145, 110)));
    stencil->setVisible(false); // a hidden stencil masks nothing
    EXPECT_FALSE(clip->isPointVisible(Vec2(110, 110)));
}

TEST_F(ClippingNodeTest, TheStencilIsDrawnAsAMaskAndOnlyTheChildrenAreClipped) {
    engine::Sprite* inside = engine::Sprite::create("hole.png");
    clip->addChild(inside);
    engine::Sprite* after = engine::Sprite::create("hole.png");
    root->addChild(after);
    clip->setInverted(true);
    testing_support::CapturingRenderer r;
    r.begin();
    root->visit(r, engine::DrawContext{});
    r.endFrame();
    ASSERT_EQ(r.drawn.size(), 3u);
    EXPECT_TRUE(r.drawn[0].inMask); // the stencil
    EXPECT_EQ(r.drawn[0].clipDepth, 1);
    EXPECT_FLOAT_EQ(r.drawn[0].quad.bl.pos.x, 100);
    EXPECT_FALSE(r.drawn[1].inMask); // the clipped child
    EXPECT_EQ(r.drawn[1].clipDepth, 1);
    EXPECT_EQ(r.drawn[2].clipDepth, 0); // the sibling after the clipping node
    EXPECT_EQ(r.stats().stencilMasks, 1u);
}

} // namespace
