// The renderer's display-free rules: world scissor rectangles to frame pixels through
// the no-border viewport, one stencil bit per clip level, and blend factors.
#include "platform/render/gles2/gles2_renderer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::PixelBox;
using engine::Rect;

TEST(ScissorMapping, WorldRectanglesLandOnTheRightPixels) {
    const Rect design(0, 0, 768, 1136);
    struct Case {
        const char* what;
        Rect world;
        Rect viewport;
        PixelBox want;
    };
    // Each result is the world rectangle scaled by viewport size over design size, then moved by
    // the viewport's origin. For the cropped part the scale is 1536 / 768 = 2, so x is 384 * 2 =
    // 768, y is 568 * 2 - 284 = 852 and the size doubles to 200. Rounding outward turns the edges
    // 10.25 and 20.25 into 10 and 21, which gives a width of 11.
    const Case cases[] = {
        {"one pixel per point", {100, 200, 300, 400}, {0, 0, 768, 1136}, {100, 200, 300, 400}},
        {"half size window", {100, 200, 300, 400}, {0, 0, 384, 568}, {50, 100, 150, 200}},
        // A wide window crops top and bottom: the viewport starts below the frame.
        {"cropped viewport", {0, 0, 768, 1136}, {0, -284, 1536, 2272}, {0, -284, 1536, 2272}},
        {"cropped part", {384, 568, 100, 100}, {0, -284, 1536, 2272}, {768, 852, 200, 200}},
        {"fractional edges round outward",
         {10.25f, 10.25f, 10, 10},
         {0, 0, 768, 1136},
         {10, 10, 11, 11}},
        {"negative size is empty", {10, 10, -5, 4}, {0, 0, 768, 1136}, {5, 10, 5, 4}},
        {"zero size", {10, 10, 0, 0}, {0, 0, 768, 1136}, {10, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::worldRectToPixels(c.world, c.viewport, design), c.want) << c.what;
    }
}

TEST(ScissorMapping, EmptyDesignGivesAnEmptyBoxNotADivisionByZero) {
    // Only the size is checked below; where the empty box lies is left open.
    const PixelBox box = engine::worldRectToPixels({0, 0, 10, 10}, {0, 0, 768, 1136}, {0, 0, 0, 0});
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
}

TEST(StencilBits, NestedClipsUseTheirOwnBitAndTestEveryOuterOne) {
    std::set<unsigned> seen;
    for (int depth = 1; depth <= 8; ++depth) {
        const unsigned bit = engine::stencilBitForDepth(depth);
        // Inserting into a set reports false for a value already there, which exposes two depths
        // sharing a bit.
        EXPECT_TRUE(seen.insert(bit).second) << "depth " << depth << " reuses a bit";
        EXPECT_LE(bit, 0x80u) << "depth " << depth << " leaves the 8 stencil bits";
        // The mask has to hold the bits of this depth and of those outside it, but not the next
        // one: at depth 3 it includes the bits for 1, 2 and 3 and leaves out the bit for 4.
        const unsigned all = engine::stencilMaskUpToDepth(depth);
        for (int outer = 1; outer <= depth; ++outer) {
            EXPECT_TRUE(all & engine::stencilBitForDepth(outer)) << depth << " " << outer;
        }
        // Depth 8 is skipped because an 8-bit stencil has no ninth bit to ask about.
        if (depth < 8) {
            EXPECT_FALSE(all & engine::stencilBitForDepth(depth + 1));
        }
    }
}

TEST(BlendMapping, NormalAndAdditiveMapToPremultipliedFactors) {
    // The source factor is one because premultiplied colour already contains its alpha;
    // multiplying by alpha again would darken translucent edges.
    EXPECT_EQ(engine::glBlendFactor(engine::BlendFunc::normal().src), GLenum(GL_ONE));
    EXPECT_EQ(engine::glBlendFactor(engine::BlendFunc::normal().dst),
              GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(engine::glBlendFactor(engine::BlendFunc::additive().dst), GLenum(GL_ONE));
    EXPECT_EQ(engine::glBlendFactor(engine::BlendFactor::SrcAlpha), GLenum(GL_SRC_ALPHA));
    EXPECT_EQ(engine::glBlendFactor(engine::BlendFactor::OneMinusDstColor),
              GLenum(GL_ONE_MINUS_DST_COLOR));
}

} // namespace
