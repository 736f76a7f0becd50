// Texture2D: the decoded RGBA pixels of one picture and its backend slot.
#include "platform/render/texture.h"

#include "platform/base/log.h"

#include <utility>

namespace engine {

Texture2D::~Texture2D() {
    if (backendRelease && backendHandle != 0) {
        backendRelease(backendHandle);
    }
}

bool Texture2D::initWithPixels(int width, int height, std::vector<std::uint8_t> rgba,
                               const std::string& path) {
    const std::size_t expected = width > 0 && height > 0 ? static_cast<std::size_t>(width) *
                                                               static_cast<std::size_t>(height) * 4u
                                                         : 0u;
    if (expected == 0 || rgba.size() != expected) {
        log("Texture2D: " + (path.empty() ? std::string("<pixels>") : path) + ": " +
            std::to_string(rgba.size()) + " bytes do not make a " + std::to_string(width) + "x" +
            std::to_string(height) + " RGBA picture");
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    path_ = path;
    return true;
}

std::uint8_t Texture2D::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)) *
                                  4u +
                              3u;
    return pixels_[index];
}

} // namespace engine
