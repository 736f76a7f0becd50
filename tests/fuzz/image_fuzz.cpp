// Fuzzes image decoding: any bytes as a PNG or JPEG file, read for its size alone and
// decoded whole.
#include "fuzz_support.h"

#include "platform/assets/image.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bootQuietly();
    const std::vector<unsigned char> bytes(data, data + size);
    const auto header = engine::readImageSize(bytes, "fuzz image");
    if (const auto image = engine::decodeImage(bytes, "fuzz image")) {
        const auto pixels = static_cast<std::size_t>(image->width) * image->height;
        if (image->rgba.size() != pixels * 4) {
            std::abort(); // the pixel buffer does not match the size it claims
        }
        // A texture is sized from the header alone and decoded later: both must agree.
        if (!header || header->width != image->width || header->height != image->height) {
            std::abort();
        }
    }
    return 0;
}
