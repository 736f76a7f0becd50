#include "platform/render/pixel_packing.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// The 4x4 Bayer matrix: thresholds 0..15 spread so no two near pixels share one.
constexpr std::array<std::array<int, 4>, 4> kBayer{
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// `value` (0..255) to 0..top, rounded up where the threshold falls below its fraction.
constexpr int level(int value, int top, int threshold) {
    const int l = (value * top * 32 + (2 * threshold + 1) * 255) / (255 * 32);
    return l < top ? l : top;
}

// Every value's level under every threshold, worked out once: a picture of two million
// pixels is then three look-ups a pixel.
template <int Top> constexpr std::array<std::array<std::uint8_t, 256>, 16> levelTable() {
    std::array<std::array<std::uint8_t, 256>, 16> table{};
    for (int t = 0; t < 16; ++t) {
        for (int v = 0; v < 256; ++v) {
            table[std::size_t(t)][std::size_t(v)] = std::uint8_t(level(v, Top, t));
        }
    }
    return table;
}
constexpr auto kFiveBits = levelTable<31>();
constexpr auto kSixBits = levelTable<63>();

} // namespace

bool isOpaque(const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() < 4) {
        return false;
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint16_t> packRgb565Dithered(const std::vector<std::uint8_t>& rgba, int width,
                                              int height) {
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        return {};
    }
    std::vector<std::uint16_t> out(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const std::uint8_t* p = &rgba[i * 4];
            const auto t = std::size_t(kBayer[std::size_t(y & 3)][std::size_t(x & 3)]);
            out[i] = std::uint16_t(kFiveBits[t][p[0]] << 11 | kSixBits[t][p[1]] << 5 |
                                   kFiveBits[t][p[2]]);
        }
    }
    return out;
}

} // namespace engine
