// Frame comparison for redrawing only what changed.
#include "platform/render/frame_record.h"

#include <algorithm>

namespace engine {

namespace {

// firstVertex is left out: compareFrames takes the offset from the new frame and uses it for both
// vertex lists.
bool sameCommand(const FrameCommand& a, const FrameCommand& b) {
    return a.kind == b.kind && a.texture == b.texture && a.textureSerial == b.textureSerial &&
           a.blend == b.blend && a.vertexCount == b.vertexCount && a.threshold == b.threshold &&
           a.inverted == b.inverted && a.depth == b.depth && a.rect == b.rect;
}

bool sameVertices(const Vertex* a, const Vertex* b) {
    for (int i = 0; i < 4; ++i) {
        if (a[i].pos != b[i].pos || a[i].u != b[i].u || a[i].v != b[i].v ||
            !(a[i].color == b[i].color)) {
            return false;
        }
    }
    return true;
}

// The first corner seeds the bounds, so the starting zeros do not pull the area towards the
// origin.
void addQuad(const Vertex* q, bool& any, float& x0, float& y0, float& x1, float& y1) {
    for (int i = 0; i < 4; ++i) {
        if (!any) {
            x0 = x1 = q[i].pos.x;
            y0 = y1 = q[i].pos.y;
            any = true;
        }
        x0 = std::min(x0, q[i].pos.x);
        y0 = std::min(y0, q[i].pos.y);
        x1 = std::max(x1, q[i].pos.x);
        y1 = std::max(y1, q[i].pos.y);
    }
}

} // namespace

// Empties the two lists; the frame size and the rectangles stay as they are.
void FrameRecord::clear() {
    commands.clear();
    vertices.clear();
}

FrameDamage compareFrames(const FrameRecord& before, const FrameRecord& now) {
    FrameDamage damage;
    if (!(before.framePixels == now.framePixels) ||
        !(before.viewportPixels == now.viewportPixels) || !(before.designRect == now.designRect) ||
        before.commands.size() != now.commands.size()) {
        damage.everything = damage.any = true;
        return damage;
    }
    for (std::size_t i = 0; i < now.commands.size(); ++i) {
        if (!sameCommand(before.commands[i], now.commands[i])) {
            damage.everything = damage.any = true;
            return damage;
        }
    }
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const FrameCommand& c : now.commands) {
        // Clip and scissor commands carry no vertices to compare; a change in them was already
        // caught by sameCommand.
        if (c.kind != FrameCommand::Kind::Batch) {
            continue;
        }
        for (std::size_t v = c.firstVertex; v + 4 <= c.firstVertex + c.vertexCount; v += 4) {
            const Vertex* was = before.vertices.data() + v;
            const Vertex* is = now.vertices.data() + v;
            if (!sameVertices(was, is)) {
                // Both positions go in, so the old picture is erased as well: a quad moving from x
                // 10..30 to 15..35 damages 10..35.
                addQuad(was, any, x0, y0, x1, y1);
                addQuad(is, any, x0, y0, x1, y1);
            }
        }
    }
    // With no differing quad, any stays false and the area is an empty rectangle at the origin.
    damage.any = any;
    damage.area = Rect(x0, y0, x1 - x0, y1 - y0);
    return damage;
}

} // namespace engine
