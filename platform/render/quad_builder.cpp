/*
 * Maps a node rectangle's corners through the world transform and pairs them with texture
 * coordinates; a flip swaps coordinates, so the corners stay where they are.
 */
#include "platform/render/quad_builder.h"

#include "platform/render/texture.h"

#include <utility>

namespace engine {

Quad makeQuad(const AffineTransform& world, const Rect& local, const Texture2D* texture,
              const Rect& texRect, const Color4B& color, bool flipX, bool flipY) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float tw = float(texture->getPixelsWide());
        const float th = float(texture->getPixelsHigh());
        // Pixels 16 to 32 of a 64 pixel wide texture give u 0.25 to 0.5.
        u0 = texRect.minX() / tw;
        u1 = texRect.maxX() / tw;
        v0 = texRect.minY() / th; // top edge of the picture
        v1 = texRect.maxY() / th; // bottom edge
    }
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    Quad q;
    // Bottom corners take v1, because node y runs up while picture rows run down.
    q.bl = {world.apply({local.minX(), local.minY()}), u0, v1, color};
    q.br = {world.apply({local.maxX(), local.minY()}), u1, v1, color};
    q.tl = {world.apply({local.minX(), local.maxY()}), u0, v0, color};
    q.tr = {world.apply({local.maxX(), local.maxY()}), u1, v0, color};
    return q;
}

} // namespace engine
