// Texture2D: the decoded RGBA pixels of one picture and its backend slot.
#include "platform/render/texture.h"

#include "platform/base/log.h"
#include "platform/render/texture_decoding.h"

#include <cstring>
#include <utility>

namespace engine {

namespace {

// Plain, unlocked counter: textures are to be made and reset on one thread. It hands out 1 first,
// so 0 is never a texture's serial.
std::uint64_t nextSerial() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

Texture2D::Texture2D() : serial_(nextSerial()) {}

Texture2D::~Texture2D() {
    // A handle of 0 marks an empty slot, so there is nothing to free. unload() leaves the slot in
    // that state, which keeps the release from running twice.
    if (backendRelease && backendHandle != 0) {
        backendRelease(backendHandle);
    }
}

bool Texture2D::initWithPixels(int width, int height, std::vector<std::uint8_t> rgba,
                               const std::string& path) {
    // The sign test comes before the casts, since a negative int would turn into a huge size_t.
    // Multiplying as size_t keeps large pictures from overflowing int. A 2x3 picture needs 24
    // bytes; 0 stands for a size that is refused, even with an empty vector.
    const std::size_t expected = width > 0 && height > 0 ? static_cast<std::size_t>(width) *
                                                               static_cast<std::size_t>(height) * 4u
                                                         : 0u;
    if (expected == 0 || rgba.size() != expected) {
        log("Texture2D: " + (path.empty() ? std::string("<pixels>") : path) + ": " +
            std::to_string(rgba.size()) + " bytes do not make a " + std::to_string(width) + "x" +
            std::to_string(height) + " RGBA picture");
        return false;
    }
    // With no source the texture counts as decoded at once, and unload() has nothing to go back
    // to.
    reset(width, height, std::move(rgba), nullptr, path);
    return true;
}

bool Texture2D::initWithSource(int width, int height, PixelSource source, const std::string& path) {
    if (width <= 0 || height <= 0 || !source) {
        log("Texture2D: " + path + ": no picture of " + std::to_string(width) + "x" +
            std::to_string(height) + " to decode");
        return false;
    }
    reset(width, height, {}, std::move(source), path);
    return true;
}

// Clears every trace of the previous picture except the backend slot, which stays as it is.
void Texture2D::reset(int width, int height, std::vector<std::uint8_t> rgba, PixelSource source,
                      const std::string& path) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    source_ = std::move(source);
    // A job still running for the old picture must not deliver its pixels into the new one.
    pending_ = nullptr;
    reread_ = nullptr;
    alphaFromSource_ = false;
    alpha_.clear();
    dropped_ = false;
    serial_ = nextSerial();
    path_ = path;
}

const std::vector<std::uint8_t>& Texture2D::pixels() const {
    decode();
    return pixels_;
}

void Texture2D::decode() const {
    if (!source_) {
        return;
    }
    std::vector<std::uint8_t> rgba;
    std::string error;
    if (pending_) {
        error = pending_->take(rgba); // adoptDecoded lets the job go
    } else {
        // Counted only when the source runs right here; a pending job does its own counting in
        // take().
        countPictureDecodedByFrame();
        error = decodeInto(rgba);
    }
    adoptDecoded(std::move(rgba), error);
}

std::string Texture2D::runSource(const PixelSource& source, int width, int height,
                                 std::vector<std::uint8_t>& rgba) {
    if (!source) {
        return "nothing to decode";
    }
    std::string error = source(rgba);
    const std::size_t expected =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    // The source's own error wins over the size check. A 4x4 picture that yields 60 bytes instead
    // of 64 becomes an error here, so alphaAt can index by width and height.
    if (error.empty() && rgba.size() != expected) {
        error = std::to_string(rgba.size()) + " bytes decoded where its header promised " +
                std::to_string(width) + "x" + std::to_string(height);
    }
    return error;
}

std::string Texture2D::decodeInto(std::vector<std::uint8_t>& rgba) const {
    return runSource(source_, width_, height_, rgba);
}

void Texture2D::setPendingDecode(std::shared_ptr<PendingDecode> job) {
    // Once decoded, a job would never be taken: decode() returns before it looks at pending_.
    if (source_) {
        pending_ = std::move(job);
    }
}

void Texture2D::adoptDecoded(std::vector<std::uint8_t> rgba, const std::string& error) const {
    if (!source_) {
        return; // decoded already
    }
    pending_ = nullptr;
    if (error.empty()) {
        reread_ = std::move(source_);
        // A moved-from std::function is in an unspecified state; the explicit null is what makes
        // isDecoded() true.
        source_ = nullptr;
        pixels_ = std::move(rgba);
        return;
    }
    // The failed source is not kept in reread_, so unload() refuses this picture and the failure
    // is logged once, not at every read.
    source_ = nullptr;
    log("image '" + path_ + "': " + error + "; drawn transparent");
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
}

std::uint8_t Texture2D::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    // Byte offset of the alpha in RGBA rows. With width 10, x 3 and y 2 it is (20 + 3) * 4 + 3 =
    // 95, and 95 / 4 gives back pixel 23 for the alpha plane below.
    const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)) *
                                  4u +
                              3u;
    if (!dropped_) {
        return pixels()[index];
    }
    if (alphaFromSource_) {
        readAlphaAgain();
    }
    // One value answers for the whole picture, be it of one colour or a single pixel.
    if (alpha_.size() == 1) {
        return alpha_[0];
    }
    // For a dropped picture an empty plane means opaque.
    return alpha_.empty() ? std::uint8_t(255) : alpha_[index / 4u];
}

bool Texture2D::isOneColour() const {
    const std::vector<std::uint8_t>& px = pixels();
    // Also the case after dropPixels(), so ask before the pixels go.
    if (px.size() < 4) {
        return false;
    }
    for (std::size_t i = 4; i + 3 < px.size(); i += 4) {
        if (std::memcmp(px.data(), px.data() + i, 4) != 0) {
            return false;
        }
    }
    return true;
}

void Texture2D::readAlphaAgain() const {
    std::vector<std::uint8_t> rgba;
    const std::string error = reread_ ? reread_(rgba) : "no source to read";
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // Zeros first: if the read fails they stay, and each hit test sees a transparent pixel.
    alpha_.assign(count, 0);
    if (error.empty() && rgba.size() == count * 4u) {
        for (std::size_t i = 0; i < count; ++i) {
            alpha_[i] = rgba[i * 4u + 3u];
        }
    } else {
        log("image '" + path_ + "': its alpha cannot be read again (" +
            (error.empty() ? std::string("size changed") : error) + "); hit tests miss it");
    }
    // Cleared after a failure too, so the source is not run again for each hit test.
    alphaFromSource_ = false;
}

void Texture2D::dropPixels() {
    if (dropped_ || source_) {
        return; // nothing decoded to drop
    }
    bool opaque = true;
    for (std::size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 255) {
            opaque = false;
            break;
        }
    }
    // isOneColour() reads pixels_, so this has to come before they are freed. A picture whose
    // decode failed ends up here with the single value 0.
    if (!opaque && isOneColour()) {
        alpha_.assign(1, pixels_[3]);
    } else if (!opaque && reread_) {
        // Hit tests are rare and read few pictures: the source gives the alpha plane
        // back on the first one.
        alphaFromSource_ = true;
    } else if (!opaque) {
        alpha_.resize(pixels_.size() / 4u);
        for (std::size_t i = 0; i < alpha_.size(); ++i) {
            alpha_[i] = pixels_[i * 4u + 3u];
        }
    }
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    dropped_ = true;
}

bool Texture2D::unload() {
    // reread_ is set only by a successful decode from a source, so it tells whether the picture
    // can be had again.
    if (!reread_) {
        if (source_ && pending_) {
            pending_ = nullptr; // a worker's pixels, never read: they go, the source stays
            return true;
        }
        return false; // pending already, or made in memory: nothing to read it back from
    }
    if (backendRelease && backendHandle != 0) {
        backendRelease(backendHandle);
    }
    backendHandle = 0;
    backendRelease = nullptr;
    std::vector<std::uint8_t>().swap(pixels_);
    std::vector<std::uint8_t>().swap(alpha_);
    alphaFromSource_ = false;
    // Has to change together with alpha_: alphaAt would take the emptied plane of a dropped
    // picture for opaque.
    dropped_ = false;
    // From here isDecoded() is false again. serial_ stays, as the picture itself is taken to be
    // the same.
    source_ = std::move(reread_);
    reread_ = nullptr;
    return true;
}

} // namespace engine
