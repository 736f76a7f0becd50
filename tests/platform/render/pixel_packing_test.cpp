// Opaque pictures go up as dithered 16-bit colour: only fully opaque pixels qualify, the
// channels land in their 5:6:5 places, the ends of the range stay exact, and a smooth
// gradient keeps its mean over every 4x4 tile instead of stepping in bands.
#include "platform/render/pixel_packing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                 std::uint8_t a = 255) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) {
        px.insert(px.end(), {r, g, b, a});
    }
    return px;
}

TEST(PixelPacking, OnlyPicturesWithEveryPixelOpaqueCount) {
    EXPECT_TRUE(engine::isOpaque(filled(3, 2, 10, 20, 30)));
    auto one = filled(3, 2, 10, 20, 30);
    one[4 * 5 + 3] = 254;
    EXPECT_FALSE(engine::isOpaque(one)) << "one pixel short of opaque";
    EXPECT_FALSE(engine::isOpaque({}));
}

TEST(PixelPacking, ChannelsLandInTheirPlacesAndTheEndsStayExact) {
    struct Case {
        std::uint8_t r, g, b;
        std::uint16_t word;
    };
    for (const Case& c : {Case{255, 0, 0, 0xF800}, Case{0, 255, 0, 0x07E0}, Case{0, 0, 255, 0x001F},
                          Case{0, 0, 0, 0x0000}, Case{255, 255, 255, 0xFFFF}}) {
        const auto packed = engine::packRgb565Dithered(filled(4, 4, c.r, c.g, c.b), 4, 4);
        ASSERT_EQ(packed.size(), 16u);
        for (std::uint16_t w : packed) {
            EXPECT_EQ(w, c.word) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    }
    EXPECT_TRUE(engine::packRgb565Dithered(filled(4, 4, 1, 2, 3), 4, 5).empty())
        << "sizes that do not match give nothing";
}

TEST(PixelPacking, AGradientKeepsItsMeanOverEveryTile) {
    // A slow vertical ramp, as in the backgrounds: one level every few rows. Rounded to
    // 5 bits it would move in steps of 8 levels; dithered, each 4x4 tile averages back
    // to within about a level of the picture.
    constexpr int w = 8, h = 256;
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto v = std::uint8_t(y * 255 / (h - 1));
            px.insert(px.end(), {v, std::uint8_t(255 - v), std::uint8_t(v / 2), 255});
        }
    }
    const auto packed = engine::packRgb565Dithered(px, w, h);
    ASSERT_EQ(packed.size(), std::size_t(w * h));
    const auto expand = [](int level, int top) { return level * 255.0 / top; };
    for (int ty = 0; ty < h; ty += 4) {
        for (int tx = 0; tx < w; tx += 4) {
            double got[3] = {}, want[3] = {};
            for (int y = ty; y < ty + 4; ++y) {
                for (int x = tx; x < tx + 4; ++x) {
                    const std::uint16_t word = packed[std::size_t(y * w + x)];
                    got[0] += expand(word >> 11, 31);
                    got[1] += expand((word >> 5) & 63, 63);
                    got[2] += expand(word & 31, 31);
                    for (int c = 0; c < 3; ++c) {
                        want[c] += px[std::size_t(y * w + x) * 4 + std::size_t(c)];
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c] / 16, want[c] / 16, 1.5)
                    << "tile at row " << ty << ", channel " << c;
            }
        }
    }
}

} // namespace
