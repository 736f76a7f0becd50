// A decoded picture: RGBA8 pixels with premultiplied alpha, its size, and a slot the
// renderer backend fills with its GPU-side object. Textures come from the texture cache.
#pragma once

#include "platform/base/ref.h"
#include "platform/base/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;
    // Takes width * height * 4 bytes of premultiplied RGBA, rows top to bottom.
    bool initWithPixels(int width, int height, std::vector<std::uint8_t> rgba,
                        const std::string& path = "");

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Empty once dropPixels() has run.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const std::string& getPath() const { return path_; }
    // Different for every texture made and every time its pixels are set, so a frame
    // compared with an earlier one never mistakes new pixels for old ones.
    std::uint64_t serial() const { return serial_; }
    // Alpha (0..255) at a pixel, for hit tests and the stencil alpha threshold.
    std::uint8_t alphaAt(int x, int y) const;
    // Frees the decoded pixels once a backend holds its own copy, keeping only what hit
    // tests read back: the alpha plane, or nothing at all for an opaque picture.
    void dropPixels();
    bool hasDroppedPixels() const { return dropped_; }

    // Backend slot: an opaque handle plus the function that frees it with the texture.
    std::uintptr_t backendHandle = 0;
    std::function<void(std::uintptr_t)> backendRelease;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> alpha_; // kept after dropPixels() unless opaque
    bool dropped_ = false;
    std::uint64_t serial_ = 0;
    std::string path_;
};

} // namespace engine
