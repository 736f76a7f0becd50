/*
 * Owns a cairo image surface and its context, and gives direct access to the pixels as well as
 * saving them. Drawing through the context and access through the raw data touch the same memory,
 * so the surface is flushed before the data is used and marked dirty after a direct write. Pixels
 * are premultiplied inside; straightRgba undoes that, and saveJpeg builds on it.
 */
#include "tools/assetgen/canvas.h"

#include <cstdio>
#include <jpeglib.h>
#include <utility>

namespace assetgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    // A new image surface starts fully transparent, so areas nobody draws on stay clear.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    // A moved-from canvas holds null here.
    if (cr_) {
        cairo_destroy(cr_);
    }
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    // Without this both destructors would release the same surface. The source keeps its old size
    // but must no longer be drawn on or read.
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        // The previous surface goes to the other canvas and is released when that one is
        // destroyed.
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        std::swap(surface_, other.surface_);
        std::swap(cr_, other.cr_);
    }
    return *this;
}

std::uint32_t Canvas::pixel(int x, int y) const {
    // Outside the picture reads as transparent.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // The stride is in bytes and cairo chooses it, so rows are stepped by it and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface_);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}

void Canvas::setPixel(int x, int y, std::uint32_t premultipliedArgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = premultipliedArgb;
    // Tells cairo that the pixels changed behind its back.
    cairo_surface_mark_dirty(surface_);
}

std::vector<std::uint8_t> Canvas::straightRgba() const {
    cairo_surface_flush(surface_);
    std::vector<std::uint8_t> out(std::size_t(width_) * height_ * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Alpha 0 would divide by zero and 255 needs no change. Otherwise the result is
            // rounded: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            std::uint8_t* o = &out[(std::size_t(y) * width_ + x) * 4];
            // A colour above its alpha, which setPixel accepts, would exceed a byte: 200 at alpha
            // 100 gives 510, cut to 255.
            o[0] = std::uint8_t(r > 255 ? 255 : r);
            o[1] = std::uint8_t(g > 255 ? 255 : g);
            o[2] = std::uint8_t(b > 255 ? 255 : b);
            o[3] = std::uint8_t(a);
        }
    }
    return out;
}

void Canvas::blit(const Canvas& src, double x, double y) {
    // Keeps the source surface from staying set for the caller's next drawing.
    cairo_save(cr_);
    cairo_set_source_surface(cr_, src.surface(), x, y);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

bool Canvas::savePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::saveJpeg(const std::string& path, int quality) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The error handler must be in place before the compressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(width_);
    info.image_height = JDIMENSION(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they would overwrite a quality
    // set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::vector<std::uint8_t> rgba = straightRgba();
    std::vector<std::uint8_t> row(std::size_t(width_) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* src = &rgba[std::size_t(info.next_scanline) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            // Pictures saved as JPEG are opaque; any stray alpha is laid on black.
            const unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) {
                // The source is straight colour, so scaling by alpha equals black underneath: 200
                // at alpha 128 becomes 100.
                row[std::size_t(x) * 3 + c] = std::uint8_t(src[x * 4 + c] * a / 255);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes buffered bytes, so a write error such as a full disk can still show up here.
    return std::fclose(f) == 0;
}

} // namespace assetgen
