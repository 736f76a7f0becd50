// Frame comparison for redrawing only what changed.
#include "platform/render/frame_record.h"

#include "platform/render/damage_areas.h"

#include <algorithm>

namespace engine {

namespace {

// Quads of one effect lie this close (design units) and join into one box.
constexpr float kJoinGap = 8.0f;

// Alike: the same drawing state; batches may hold a different number of quads.
bool alike(const FrameCommand& a, const FrameCommand& b) {
    // firstVertex is left out as well: a batch that grew earlier in the frame shifts it without
    // changing this one.
    return a.kind == b.kind && a.texture == b.texture && a.textureSerial == b.textureSerial &&
           a.blend == b.blend && a.threshold == b.threshold && a.inverted == b.inverted &&
           a.depth == b.depth && a.rect == b.rect;
}

// Floats are compared exactly, with no tolerance, so the smallest move counts as a change.
bool sameVertices(const Vertex* a, const Vertex* b) {
    for (int i = 0; i < 4; ++i) {
        if (a[i].pos != b[i].pos || a[i].u != b[i].u || a[i].v != b[i].v ||
            !(a[i].color == b[i].color)) {
            return false;
        }
    }
    return true;
}

// Takes the extremes of all four corners, so rotated and flipped quads get a proper x0 <= x1, y0
// <= y1 box too.
AreaBox boundsOf(const Vertex* q) {
    AreaBox b{q[0].pos.x, q[0].pos.y, q[0].pos.x, q[0].pos.y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, q[i].pos.x);
        b.y0 = std::min(b.y0, q[i].pos.y);
        b.x1 = std::max(b.x1, q[i].pos.x);
        b.y1 = std::max(b.y1, q[i].pos.y);
    }
    return b;
}

void addQuads(const FrameRecord& frame, const FrameCommand& c, std::size_t firstQuad,
              std::size_t endQuad, DamageAreas& areas) {
    for (std::size_t q = firstQuad; q < endQuad; ++q) {
        // Quads count from the command's own first vertex: quad 2 of a batch that starts at vertex
        // 40 begins at vertex 48.
        areas.add(boundsOf(frame.vertices.data() + c.firstVertex + q * 4));
    }
}

// Two batches in the same place of their frames.
void compareBatches(const FrameRecord& before, const FrameCommand& was, const FrameRecord& now,
                    const FrameCommand& is, DamageAreas& areas) {
    const std::size_t nWas = was.vertexCount / 4, nIs = is.vertexCount / 4;
    const auto quadOf = [](const FrameRecord& f, const FrameCommand& c, std::size_t q) {
        return f.vertices.data() + c.firstVertex + q * 4;
    };
    if (nWas == nIs) {
        for (std::size_t q = 0; q < nIs; ++q) {
            if (!sameVertices(quadOf(before, was, q), quadOf(now, is, q))) {
                // The old place needs redrawing too, or the quad's former picture would stay
                // there.
                areas.add(boundsOf(quadOf(before, was, q)));
                areas.add(boundsOf(quadOf(now, is, q)));
            }
        }
        return;
    }
    // Quads born or gone: the alike ends stay, what lies between them is damaged.
    const std::size_t shorter = std::min(nWas, nIs);
    std::size_t head = 0;
    while (head < shorter && sameVertices(quadOf(before, was, head), quadOf(now, is, head))) {
        ++head;
    }
    std::size_t tail = 0;
    // The limit keeps a quad from being counted at both ends. Growing from A A to A A A gives head
    // 2 and tail 0, so just the third quad is damaged.
    while (tail < shorter - head &&
           sameVertices(quadOf(before, was, nWas - 1 - tail), quadOf(now, is, nIs - 1 - tail))) {
        ++tail;
    }
    // From A B C D to A C D, head is 1 and tail is 2: the old range 1 to 2 holds B, the new range
    // 1 to 1 is empty.
    addQuads(before, was, head, nWas - tail, areas);
    addQuads(now, is, head, nIs - tail, areas);
}

FrameDamage everything() {
    FrameDamage damage;
    // `any` is set as well, because a reader that tests it first would otherwise take the frame
    // for unchanged.
    damage.everything = damage.any = true;
    return damage;
}

} // namespace

// The sizes stay as they were; the empty command list alone makes compareFrames answer
// "everything" next time.
void FrameRecord::clear() {
    commands.clear();
    vertices.clear();
}

bool quadTouches(const Vertex* quad, const Rect& area) {
    // Tests the bounding box with edges included, so a rotated quad may count as touching when
    // just its box does. That costs a needless draw but never drops a needed one.
    const AreaBox b = boundsOf(quad);
    return b.x1 >= area.minX() && b.x0 <= area.maxX() && b.y1 >= area.minY() && b.y0 <= area.maxY();
}

FrameDamage compareFrames(const FrameRecord& before, const FrameRecord& now) {
    // With another frame size, viewport or design rect the same world coordinates land on other
    // pixels, so comparing vertices would prove nothing.
    if (!(before.framePixels == now.framePixels) ||
        !(before.viewportPixels == now.viewportPixels) || !(before.designRect == now.designRect) ||
        before.commands.empty()) {
        return everything();
    }
    const std::vector<FrameCommand>& was = before.commands;
    const std::vector<FrameCommand>& is = now.commands;
    const std::size_t shorter = std::min(was.size(), is.size());
    std::size_t head = 0;
    while (head < shorter && alike(was[head], is[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shorter - head && alike(was[was.size() - 1 - tail], is[is.size() - 1 - tail])) {
        ++tail;
    }
    // Between the alike ends only whole batches may come or go: a clip or scissor
    // there changes what every later quad draws over.
    const auto onlyBatches = [](const std::vector<FrameCommand>& cs, std::size_t from,
                                std::size_t to) {
        return std::all_of(
            cs.begin() + std::ptrdiff_t(from), cs.begin() + std::ptrdiff_t(to),
            [](const FrameCommand& c) { return c.kind == FrameCommand::Kind::Batch; });
    };
    if (!onlyBatches(was, head, was.size() - tail) || !onlyBatches(is, head, is.size() - tail)) {
        return everything();
    }
    DamageAreas areas(kJoinGap);
    // Batches left in the middle have no partner in the other frame, so all their quads count, old
    // and new.
    for (std::size_t i = head; i < was.size() - tail; ++i) {
        addQuads(before, was[i], 0, was[i].vertexCount / 4, areas);
    }
    for (std::size_t i = head; i < is.size() - tail; ++i) {
        addQuads(now, is[i], 0, is[i].vertexCount / 4, areas);
    }
    const auto comparePair = [&](const FrameCommand& a, const FrameCommand& b) {
        if (a.kind == FrameCommand::Kind::Batch) {
            compareBatches(before, a, now, b, areas);
        }
    };
    // Alike commands share their state but not necessarily their vertices, so the pairs at both
    // ends still need a look quad by quad.
    for (std::size_t i = 0; i < head; ++i) {
        comparePair(was[i], is[i]);
    }
    for (std::size_t i = 0; i < tail; ++i) {
        // Counted from the end, since the same command has different indices when the lists differ
        // in length.
        comparePair(was[was.size() - 1 - i], is[is.size() - 1 - i]);
    }
    FrameDamage damage;
    damage.any = !areas.empty();
    for (const AreaBox& b : areas.boxes()) {
        damage.areas.emplace_back(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    return damage;
}

} // namespace engine
