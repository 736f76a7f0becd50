// Decoding PNG and JPEG files into premultiplied RGBA8 pixels, and encoding PNG
// (screenshots, the contact sheet).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // premultiplied, rows top to bottom
};

// Detects the format from the bytes. nullopt (with a log line naming `nameForLog`)
// when the data is not a readable PNG or JPEG.
std::optional<Image> decodeImage(const std::vector<unsigned char>& bytes,
                                 const std::string& nameForLog);
// The same without logging: the reason lands in `error` (safe on a worker thread).
std::optional<Image> decodeImageQuietly(const std::vector<unsigned char>& bytes,
                                        std::string& error);

struct ImageSize {
    int width = 0, height = 0;
};
// Reads only the header: the picture's size without decoding a pixel. nullopt (with a
// log line naming `nameForLog`) when the header is not a readable PNG or JPEG one.
std::optional<ImageSize> readImageSize(const std::vector<unsigned char>& bytes,
                                       const std::string& nameForLog);
// Writes straight (not premultiplied) RGBA8 rows top to bottom as a PNG file.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& straightRgba);

} // namespace engine
