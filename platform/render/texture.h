// A picture: RGBA8 pixels with premultiplied alpha (decoded from its file the first time
// they are read), its size, and a slot the renderer backend fills with its GPU-side
// object. Textures come from the texture cache.
#pragma once

#include "platform/base/ref.h"
#include "platform/base/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    // Makes the pixels of a picture decoded on first use: fills `rgba` with
    // width * height * 4 premultiplied bytes, rows top to bottom, or returns why it
    // cannot (empty when it could). It may run on a worker thread: it touches nothing
    // shared.
    using PixelSource = std::function<std::string(std::vector<std::uint8_t>& rgba)>;
    // A decode running on a worker thread (see decodeTexturesInBackground): take() hands
    // over its pixels and error, waiting for it to finish if it has not yet.
    class PendingDecode {
    public:
        virtual ~PendingDecode() = default;
        virtual std::string take(std::vector<std::uint8_t>& rgba) = 0;
    };

    Texture2D();
    ~Texture2D() override;
    // Takes width * height * 4 bytes of premultiplied RGBA, rows top to bottom.
    bool initWithPixels(int width, int height, std::vector<std::uint8_t> rgba,
                        const std::string& path = "");
    // Keeps the source (a reader of the picture's file) instead of pixels until they are
    // first read, so a picture no scene draws costs nothing but its size.
    bool initWithSource(int width, int height, PixelSource source, const std::string& path);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // Decoded here on first use. Empty once dropPixels() has run.
    const std::vector<std::uint8_t>& pixels() const;
    // False while the source has not run yet.
    bool isDecoded() const { return !source_; }
    // The source as it is now, for a worker thread to run on its own copy (empty once
    // decoded).
    const PixelSource& pendingSource() const { return source_; }
    // Runs a source for a picture of this size: the pixels, or why there are none.
    static std::string runSource(const PixelSource& source, int width, int height,
                                 std::vector<std::uint8_t>& rgba);
    // A worker is decoding this picture now: the first read takes its result instead of
    // decoding again. Replaced by a reset or an unload.
    void setPendingDecode(std::shared_ptr<PendingDecode> job);
    bool isDecodeUnderWay() const { return source_ && pending_ != nullptr; }
    // Runs a pending source now. A source that fails leaves a transparent picture of the
    // same size, with a log line naming the file: what was drawn with it stays in place.
    void decode() const;
    // The two halves of decode() for worker threads: decodeInto runs the source without
    // changing the texture; adoptDecoded, back on the main thread, takes its result.
    std::string decodeInto(std::vector<std::uint8_t>& rgba) const;
    void adoptDecoded(std::vector<std::uint8_t> rgba, const std::string& error) const;
    const std::string& getPath() const { return path_; }
    // Different for every texture made and every time its pixels are set, so a frame
    // compared with an earlier one never mistakes new pixels for old ones.
    std::uint64_t serial() const { return serial_; }
    // Alpha (0..255) at a pixel, for hit tests and the stencil alpha threshold.
    std::uint8_t alphaAt(int x, int y) const;
    // Whether every pixel is the same (the dimmed backdrop): a backend may then keep one
    // pixel, which samples the same everywhere. Decodes a pending picture.
    bool isOneColour() const;
    // Frees the decoded pixels once a backend holds its own copy, keeping only what hit
    // tests read back: one alpha value for a picture of one colour, nothing at all for an
    // opaque picture; otherwise the first hit test reads the alpha plane again from the
    // picture's source (or the alpha plane itself is kept, for pixels made in memory).
    void dropPixels();
    bool hasDroppedPixels() const { return dropped_; }
    // Back to its source alone, as before the first read: the backend's copy, the
    // pixels and the alpha (or a worker's decode not yet read) are freed, and the next
    // read decodes again. False (nothing done) for a picture made in memory or still
    // waiting for its first read with no decode under way.
    bool unload();

    // Backend slot: an opaque handle plus the function that frees it with the texture.
    std::uintptr_t backendHandle = 0;
    std::function<void(std::uintptr_t)> backendRelease;

private:
    // A fresh picture: new size, pixels or source, path and serial; nothing dropped.
    void reset(int width, int height, std::vector<std::uint8_t> rgba, PixelSource source,
               const std::string& path);
    void readAlphaAgain() const;

    int width_ = 0, height_ = 0;
    // Filled on first read: decoding changes what is stored, not the picture.
    mutable std::vector<std::uint8_t> pixels_;
    mutable PixelSource source_;
    mutable std::shared_ptr<PendingDecode> pending_;
    // The source once it has run: hit tests read the alpha again from it after the drop,
    // and unload() makes it the pending source again.
    mutable PixelSource reread_;
    // Kept after dropPixels() unless opaque; one value for a picture of one colour.
    mutable std::vector<std::uint8_t> alpha_;
    mutable bool alphaFromSource_ = false;
    bool dropped_ = false;
    std::uint64_t serial_ = 0;
    std::string path_;
};

} // namespace engine
