/*
 * Plays short scripts of quads, texture groups, scissor changes and clips through a headless
 * renderer, then reads back the batches and counters of the finished frame. A script runs between
 * beginFrame and endFrame, and the results are read after endFrame. The later tests use textures
 * without a renderer: they load pixels, compare alpha reads before and after the pixels are
 * dropped, and check that the backend's release callback runs. Most textures hold a single pixel,
 * since batching depends on which texture a quad uses and not on its contents.
 */
#include "platform/render/headless/headless_renderer.h"
#include "platform/render/texture.h"
#include "tests/platform/render/one_pixel_texture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::BlendFunc;
using engine::Quad;

engine::RefPtr<engine::Texture2D> makeTexture() {
    return testing_support::onePixelTexture();
}

TEST(RendererTest, ConsecutiveQuadsOfOneTextureAndBlendShareADrawCall) {
    auto a = makeTexture();
    auto b = makeTexture();
    engine::HeadlessRenderer r;
    struct Step {
        engine::Texture2D* texture;
        BlendFunc blend;
    };
    // A batch ends when either the texture or the blend changes. The two quads of b differ in
    // blend and stay apart, and the later pair of a does not rejoin the first pair, because
    // outside groups the drawing order is kept. A null texture forms a batch of its own.
    const Step steps[] = {{a.get(), BlendFunc::normal()}, {a.get(), BlendFunc::normal()},
                          {b.get(), BlendFunc::normal()}, {b.get(), BlendFunc::additive()},
                          {a.get(), BlendFunc::normal()}, {a.get(), BlendFunc::normal()},
                          {nullptr, BlendFunc::normal()}};
    r.beginFrame({768, 1136}, {0, 0, 768, 1136}, {0, 0, 768, 1136});
    for (const Step& s : steps) {
        r.drawQuad(Quad{}, s.texture, s.blend);
    }
    r.endFrame();
    const auto& batches = r.lastFrameBatches();
    // Stops the test on a wrong count, since the loop below indexes five batches.
    ASSERT_EQ(batches.size(), 5u);
    const std::size_t quads[] = {2, 1, 1, 2, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(batches[i].quads, quads[i]) << i;
    }
    EXPECT_EQ(r.lastFrameStats().drawCalls, 5u);
    EXPECT_EQ(r.lastFrameStats().quads, 7u);
    // a, b, (b again with another blend: no switch), a, none.
    EXPECT_EQ(r.lastFrameStats().textureSwitches, 4u);
}

TEST(RendererTest, TextureGroupsDrawEachTextureOnceInTheOrderItFirstAppears) {
    auto a = makeTexture();
    auto b = makeTexture();
    // 'a' / 'b' a quad of that texture, '(' and ')' begin and end groups, '|' a scissor
    // change; the batches come out as texture letter and quad count.
    const struct {
        const char* steps;
        const char* batches;
    } cases[] = {
        {"abab", "a1 b1 a1 b1"},     // tree order outside groups
        {"(abab)", "a2 b2"},         // one call per texture
        {"(babab)", "b3 a2"},        // first appearance decides
        {"a(bab)a", "a1 b2 a2"},     // the open batch joins the groups at both ends
        {"(ab(ab)ab)", "a3 b3"},     // nested groups end with the outermost
        {"(ab|ab)", "a1 b1 a1 b1"},  // a scissor change draws what was collected
        {"(ab)(ab)", "a1 b1 a1 b1"}, // separate groups keep their own order
        {"(aab)b", "a2 b2"},
    };
    // In "(babab)" b is seen first, so its three quads come out before the two of a. In "a(bab)a"
    // the leading a stays alone, the group yields b twice and then a once, and the trailing a
    // extends that last batch to a2.
    for (const auto& c : cases) {
        engine::HeadlessRenderer r;
        r.beginFrame({768, 1136}, {0, 0, 768, 1136}, {0, 0, 768, 1136});
        for (const char* p = c.steps; *p != '\0'; ++p) {
            switch (*p) {
            case '(':
                r.beginTextureGroups();
                break;
            case ')':
                r.endTextureGroups();
                break;
            case '|':
                // No quad is drawn between the push and the pop, yet the change still divides the
                // group: "(ab|ab)" gives four batches instead of two.
                r.pushScissor({0, 0, 100, 100});
                r.popScissor();
                break;
            default:
                r.drawQuad(Quad{}, *p == 'a' ? a.get() : b.get(), BlendFunc::normal());
            }
        }
        r.endFrame();
        std::string got;
        for (const auto& batch : r.lastFrameBatches()) {
            got += std::string(got.empty() ? "" : " ") + (batch.texture == a.get() ? "a" : "b") +
                   std::to_string(batch.quads);
        }
        EXPECT_EQ(got, c.batches) << c.steps;
        // Ties the counter to the recorded batches, so grouping cannot reduce one without the
        // other.
        EXPECT_EQ(r.lastFrameStats().drawCalls, r.lastFrameBatches().size()) << c.steps;
    }
}

TEST(RendererTest, ClipsSplitBatchesAndUnbalancedClipsCloseAtFrameEnd) {
    auto a = makeTexture();
    engine::HeadlessRenderer r;
    // Every quad in this frame has the same texture and blend, so only the clip calls can split
    // the batches.
    r.beginFrame({768, 1136}, {0, 0, 768, 1136}, {0, 0, 768, 1136});
    r.drawQuad(Quad{}, a.get(), BlendFunc::normal());
    r.beginClipMask(0.05f, true);
    r.drawQuad(Quad{}, a.get(), BlendFunc::normal()); // the mask
    r.beginClipContent();
    r.drawQuad(Quad{}, a.get(), BlendFunc::normal());
    r.beginClipMask(1.0f, false); // nested, never closed
    r.drawQuad(Quad{}, a.get(), BlendFunc::normal());
    r.endFrame();
    const auto& batches = r.lastFrameBatches();
    ASSERT_EQ(batches.size(), 4u);
    // Mask and content of the outer clip both record depth 1, and the nested mask records 2. The
    // first quad, drawn before any clip, has depth 0.
    const int depths[] = {0, 1, 1, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(batches[i].clipDepth, depths[i]) << i;
    }
    EXPECT_EQ(r.lastFrameStats().stencilMasks, 2u);

    // The test ended neither clip, so depth 0 here shows that nothing leaks from one frame into
    // the next.
    r.beginFrame({768, 1136}, {0, 0, 768, 1136}, {0, 0, 768, 1136});
    r.drawQuad(Quad{}, a.get(), BlendFunc::normal());
    r.endFrame();
    ASSERT_EQ(r.lastFrameBatches().size(), 1u);
    EXPECT_EQ(r.lastFrameBatches()[0].clipDepth, 0);
}

TEST(TextureTest, PixelDataMustMatchTheSizeAndAlphaIsReadInsideOnly) {
    engine::Texture2D t;
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, so 15 are refused. The next call has matching
    // data, zero bytes for zero pixels, and is refused for its empty width.
    EXPECT_FALSE(t.initWithPixels(2, 2, std::vector<std::uint8_t>(15, 0)));
    EXPECT_FALSE(t.initWithPixels(0, 2, {}));
    std::vector<std::uint8_t> px(2 * 2 * 4, 0);
    px[(1 * 2 + 0) * 4 + 3] = 200; // x 0, y 1 (second row from the top)
    ASSERT_TRUE(t.initWithPixels(2, 2, px, "t.png"));
    EXPECT_EQ(t.alphaAt(0, 1), 200);
    EXPECT_EQ(t.alphaAt(1, 1), 0);
    // Reads outside the picture give 0 on either side; with a width of 2, x 2 is the first column
    // past the edge.
    EXPECT_EQ(t.alphaAt(-1, 0), 0);
    EXPECT_EQ(t.alphaAt(2, 0), 0);
}

TEST(TextureTest, DroppedPixelsKeepTheAlphaThatHitTestsRead) {
    // A picture with see-through pixels keeps its alpha plane; an opaque one keeps
    // nothing and reads as fully opaque inside, transparent outside.
    std::vector<std::uint8_t> px(3 * 2 * 4, 255);
    // Byte (1 * 3 + 2) * 4 + 3 = 23 is the alpha of the pixel at x 2, y 1, the last one. The next
    // line makes x 1, y 0 fully transparent, so partial and zero alpha are both covered.
    px[(1 * 3 + 2) * 4 + 3] = 40;
    px[(0 * 3 + 1) * 4 + 3] = 0;
    engine::Texture2D seeThrough, opaque;
    ASSERT_TRUE(seeThrough.initWithPixels(3, 2, px));
    ASSERT_TRUE(opaque.initWithPixels(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 255)));
    // Records alpha with a border of one pixel around the picture. The loops after the drop must
    // run in the same order, because the values are matched by a running index.
    std::vector<int> before;
    for (int y = -1; y <= 2; ++y) {
        for (int x = -1; x <= 3; ++x) {
            before.push_back(seeThrough.alphaAt(x, y));
        }
    }
    seeThrough.dropPixels();
    opaque.dropPixels();
    EXPECT_TRUE(seeThrough.pixels().empty());
    EXPECT_TRUE(opaque.pixels().empty());
    std::size_t i = 0;
    for (int y = -1; y <= 2; ++y) {
        for (int x = -1; x <= 3; ++x) {
            EXPECT_EQ(seeThrough.alphaAt(x, y), before[i++]) << x << "," << y;
            const bool inside = x >= 0 && y >= 0 && x < 3 && y < 2;
            EXPECT_EQ(opaque.alphaAt(x, y), inside ? 255 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(seeThrough.getPixelsWide(), 3);
}

TEST(TextureTest, OnlyAPictureOfOneColourIsTakenForOneAndKeepsItsAlphaWhenDropped) {
    // One pixel differing anywhere, even in alpha alone, makes it a real picture.
    struct Case {
        const char* what;
        int changedIndex; // byte changed from the shade, -1 for none
        bool oneColour;
    };
    // The picture has 15 pixels, so 5 * 3 * 4 - 1 = 59 is its very last byte, and 7 * 4 + 2 = 30
    // is the blue of the pixel at x 2, y 1, the centre.
    for (const Case& c : {Case{"even shade", -1, true}, Case{"last alpha", 5 * 3 * 4 - 1, false},
                          Case{"first red", 0, false}, Case{"middle blue", 7 * 4 + 2, false}}) {
        std::vector<std::uint8_t> px(5 * 3 * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i + 3] = 158; // the dimmed backdrop: black at 62 %
        }
        if (c.changedIndex >= 0) {
            // 90 differs from both values in use, 0 for colour and 158 for alpha, so whichever
            // byte is hit really changes.
            px[std::size_t(c.changedIndex)] = 90;
        }
        engine::Texture2D t;
        ASSERT_TRUE(t.initWithPixels(5, 3, px));
        EXPECT_EQ(t.isOneColour(), c.oneColour) << c.what;
        std::vector<int> before;
        for (int y = -1; y <= 3; ++y) {
            for (int x = -1; x <= 5; ++x) {
                before.push_back(t.alphaAt(x, y));
            }
        }
        t.dropPixels();
        std::size_t i = 0;
        for (int y = -1; y <= 3; ++y) {
            for (int x = -1; x <= 5; ++x) {
                EXPECT_EQ(t.alphaAt(x, y), before[i++]) << c.what << " " << x << "," << y;
            }
        }
    }
    // A texture that was never given pixels has no colour to report.
    engine::Texture2D empty;
    EXPECT_FALSE(empty.isOneColour());
}

TEST(TextureTest, TheBackendSlotIsFreedWithTheTexture) {
    std::uintptr_t freed = 0;
    {
        // This handle is the only reference, as onePixelTexture gives up its own, so leaving the
        // block destroys the texture.
        auto t = makeTexture();
        t->backendHandle = 77;
        // The callback writes to freed by reference, so freed has to be declared outside the block
        // and outlive the texture.
        t->backendRelease = [&](std::uintptr_t h) { freed = h; };
    }
    EXPECT_EQ(freed, 77u);
}

} // namespace
