// Building the renderer's quads for node content: a rectangle in node coordinates
// mapped through the node's world transform, with texture coordinates from a pixel
// rectangle of the texture and one premultiplied colour.
#pragma once

#include "platform/base/types.h"
#include "platform/render/renderer.h"

#include <cstdint>

namespace engine {

class Texture2D;

// Colour × opacity, premultiplied (the form every vertex colour takes).
constexpr Color4B premultipliedColor(const Color3B& c, std::uint8_t opacity) {
    return {std::uint8_t(c.r * opacity / 255), std::uint8_t(c.g * opacity / 255),
            std::uint8_t(c.b * opacity / 255), opacity};
}

// `local` is in node coordinates (y up); `texRect` in texture pixels (origin top-left).
Quad makeQuad(const AffineTransform& world, const Rect& local, const Texture2D* texture,
              const Rect& texRect, const Color4B& color, bool flipX = false, bool flipY = false);

} // namespace engine
