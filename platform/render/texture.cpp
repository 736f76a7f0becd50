// Texture2D: the decoded RGBA pixels of one picture and its backend slot.
#include "platform/render/texture.h"

#include "platform/base/log.h"

#include <utility>

namespace engine {

namespace {

std::uint64_t nextSerial() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

Texture2D::Texture2D() : serial_(nextSerial()) {}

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
    alpha_.clear();
    dropped_ = false;
    serial_ = nextSerial();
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
    if (!dropped_) {
        return pixels_[index];
    }
    return alpha_.empty() ? std::uint8_t(255) : alpha_[index / 4u];
}

void Texture2D::dropPixels() {
    if (dropped_) {
        return;
    }
    bool opaque = true;
    for (std::size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 255) {
            opaque = false;
            break;
        }
    }
    if (!opaque) {
        alpha_.resize(pixels_.size() / 4u);
        for (std::size_t i = 0; i < alpha_.size(); ++i) {
            alpha_[i] = pixels_[i * 4u + 3u];
        }
    }
    std::vector<std::uint8_t>().swap(pixels_);
    dropped_ = true;
}

} // namespace engine
