// Packing decoded pictures for upload: an opaque picture (a background) is sent as 16-bit
// colour, half the memory of RGBA8, with an ordered dither so its gradients keep their
// smoothness instead of falling into bands of 5- and 6-bit levels.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Every alpha is 255 (false for no pixels).
bool isOpaque(const std::vector<std::uint8_t>& rgba);

// RGB 5:6:5 words (red in the top bits), row by row, from width * height * 4 bytes of
// RGBA; empty when the sizes do not match.
std::vector<std::uint16_t> packRgb565Dithered(const std::vector<std::uint8_t>& rgba, int width,
                                              int height);

} // namespace engine
