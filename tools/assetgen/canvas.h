// A picture being drawn: an ARGB cairo image surface with its drawing context, owned
// together, plus deterministic PNG and JPEG output. Every generated picture is one.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Premultiplied ARGB pixel (0xAARRGGBB) and its alpha, for tests and packers.
    std::uint32_t pixel(int x, int y) const;
    int alphaAt(int x, int y) const { return int(pixel(x, y) >> 24); }
    void setPixel(int x, int y, std::uint32_t premultipliedArgb);
    // Straight RGBA8 rows, top to bottom.
    std::vector<std::uint8_t> straightRgba() const;

    // Draws another canvas with its top-left corner at (x, y).
    void blit(const Canvas& src, double x, double y);

    // PNG: 8-bit RGBA, non-interlaced, no time stamp. JPEG: baseline, fixed quality.
    bool savePng(const std::string& path) const;
    bool saveJpeg(const std::string& path, int quality = 88) const;

private:
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

} // namespace assetgen
