#include "platform/assets/image.h"

#include "platform/base/log.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
// The warning codes (the early end of file among them).
#include <jerror.h>

namespace engine {

namespace {

// Pictures larger than this are taken as a corrupt header rather than allocated: a
// 100-byte file claiming 16384 x 16384 would otherwise have 1 GiB cleared for it. The
// game's largest atlas is 1024 x 2048 and a 4K screenshot is 8.3 million pixels; no
// phone's GLES2 takes a texture beyond 4096 a side anyway.
constexpr long long kMaxPixels = 4096LL * 4096LL;

void premultiply(std::vector<std::uint8_t>& rgba) {
    std::uint8_t* const end = rgba.data() + rgba.size() / 4 * 4;
    for (std::uint8_t* p = rgba.data(); p != end; p += 4) {
        const unsigned a = p[3];
        if (a == 255) {
            continue;
        }
        p[0] = std::uint8_t((p[0] * a + 127) / 255);
        p[1] = std::uint8_t((p[1] * a + 127) / 255);
        p[2] = std::uint8_t((p[2] * a + 127) / 255);
    }
}

bool isPng(const std::vector<unsigned char>& b) {
    static constexpr unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool isJpeg(const std::vector<unsigned char>& b) {
    return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

// Opens the PNG's header; false with the reason in `error` (the image is freed then).
bool beginPng(png_image& img, const std::vector<unsigned char>& bytes, std::string& error) {
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        error = std::string("unreadable PNG (") + img.message + ")";
        png_image_free(&img);
        return false;
    }
    if (img.width == 0 || img.height == 0 ||
        static_cast<long long>(img.width) * img.height > kMaxPixels) {
        error = "unreadable PNG (bad size " + std::to_string(img.width) + "x" +
                std::to_string(img.height) + ")";
        png_image_free(&img);
        return false;
    }
    return true;
}

std::optional<Image> decodePng(const std::vector<unsigned char>& bytes, std::string& error) {
    // The simplified libpng interface keeps its own setjmp error handling inside
    // libpng and reports failures as a return value with a message.
    png_image img;
    if (!beginPng(img, bytes, error)) {
        return std::nullopt;
    }
    img.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = int(img.width);
    out.height = int(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("unreadable PNG (") + img.message + ")";
        png_image_free(&img);
        return std::nullopt;
    }
    premultiply(out.rgba);
    return out;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    err->mgr.format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are silent, except a file that ends early: libjpeg would pad it with grey,
// but a cut-off picture is a broken asset and is treated as one.
void onJpegMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0 && err->mgr.msg_code == JWRN_JPEG_EOF) {
        err->mgr.format_message(cinfo, err->message);
        std::longjmp(err->jump, 1);
    }
}

// Plain C-style locals only: the error path longjmps back into this frame. With
// `headerOnly` just the size is filled in and no pixel is decoded.
bool decodeJpegInto(const unsigned char* data, std::size_t size, Image* out, char* message,
                    bool headerOnly) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.emit_message = onJpegMessage;
    if (setjmp(err.jump)) {
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Checked before decompression starts: libjpeg sizes its own buffers (a whole
    // progressive picture's coefficients) from the header alone.
    if (static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
        std::snprintf(message, JMSG_LENGTH_MAX, "bad size %ux%u", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (headerOnly) {
        out->width = int(cinfo.image_width);
        out->height = int(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        if (out->width == 0 || out->height == 0) {
            std::snprintf(message, JMSG_LENGTH_MAX, "bad size %dx%d", out->width, out->height);
            return false;
        }
        return true;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3 || cinfo.output_width == 0 ||
        static_cast<long long>(cinfo.output_width) * cinfo.output_height > kMaxPixels) {
        std::snprintf(message, JMSG_LENGTH_MAX, "unsupported layout");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const unsigned w = cinfo.output_width;
    const std::size_t pixels = std::size_t(w) * cinfo.output_height;
    out->width = int(w);
    out->height = int(cinfo.output_height);
    // Scanlines land packed as RGB at the front of the buffer and are spread to RGBA
    // afterwards, so no buffer of this frame needs a destructor if libjpeg jumps out.
    out->rgba.resize(pixels * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {out->rgba.data() + std::size_t(cinfo.output_scanline) * w * 3};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::uint8_t* px = out->rgba.data();
    for (std::size_t i = pixels; i-- > 0;) {
        px[i * 4 + 3] = 255;
        px[i * 4 + 2] = px[i * 3 + 2];
        px[i * 4 + 1] = px[i * 3 + 1];
        px[i * 4 + 0] = px[i * 3 + 0];
    }
    return true;
}

} // namespace

std::optional<Image> decodeImageQuietly(const std::vector<unsigned char>& bytes,
                                        std::string& error) {
    if (isPng(bytes)) {
        return decodePng(bytes, error);
    }
    if (isJpeg(bytes)) {
        Image out;
        char message[JMSG_LENGTH_MAX] = {0};
        if (!decodeJpegInto(bytes.data(), bytes.size(), &out, message, false)) {
            error = std::string("unreadable JPEG (") + message + ")";
            return std::nullopt;
        }
        return out; // JPEG has no alpha: already premultiplied
    }
    error = "neither PNG nor JPEG data";
    return std::nullopt;
}

std::optional<Image> decodeImage(const std::vector<unsigned char>& bytes,
                                 const std::string& nameForLog) {
    std::string error;
    std::optional<Image> image = decodeImageQuietly(bytes, error);
    if (!image) {
        log("image '" + nameForLog + "': " + error);
    }
    return image;
}

std::optional<ImageSize> readImageSize(const std::vector<unsigned char>& bytes,
                                       const std::string& nameForLog) {
    std::string error;
    std::optional<ImageSize> size;
    if (isPng(bytes)) {
        png_image img;
        if (beginPng(img, bytes, error)) {
            size = ImageSize{int(img.width), int(img.height)};
            png_image_free(&img);
        }
    } else if (isJpeg(bytes)) {
        Image header;
        char message[JMSG_LENGTH_MAX] = {0};
        if (decodeJpegInto(bytes.data(), bytes.size(), &header, message, true)) {
            size = ImageSize{header.width, header.height};
        } else {
            error = std::string("unreadable JPEG (") + message + ")";
        }
    } else {
        error = "neither PNG nor JPEG data";
    }
    if (!size) {
        log("image '" + nameForLog + "': " + error);
    }
    return size;
}

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& straightRgba) {
    if (width <= 0 || height <= 0 ||
        straightRgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        log("writePng '" + path + "': pixel data does not match " + std::to_string(width) + "x" +
            std::to_string(height));
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, straightRgba.data(), 0, nullptr)) {
        log("writePng '" + path + "': " + img.message);
        png_image_free(&img);
        return false;
    }
    return true;
}

} // namespace engine
