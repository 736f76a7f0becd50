// The batching shared by every renderer backend: consecutive quads with the same
// texture and blend function become one batch; any clip or scissor change flushes.
#include "platform/render/renderer.h"

#include "platform/render/frame_record.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <utility>

namespace engine {

Renderer::Renderer()
    : record_(std::make_unique<FrameRecord>()), previous_(std::make_unique<FrameRecord>()) {}

Renderer::~Renderer() = default;

void Renderer::beginFrame(const Size& framePixels, const Rect& viewportPixels,
                          const Rect& designRect) {
    pending_.clear();
    pendingTexture_ = nullptr;
    pendingBlend_ = BlendFunc::normal();
    lastTexture_ = nullptr;
    anyBatch_ = false;
    clips_.clear();
    scissors_.clear();
    groupsInUse_ = 0;
    groupDepth_ = 0;
    stats_ = RenderStats{};
    // Asked once and held for the frame, so a setting changed midway cannot leave some commands
    // recorded and others already drawn.
    recording_ = keepsLastFrame();
    record_->clear();
    record_->framePixels = framePixels;
    record_->viewportPixels = viewportPixels;
    record_->designRect = designRect;
    onBeginFrame(framePixels, viewportPixels, designRect);
}

void Renderer::forgetLastFrame() {
    // The next endFrame that compares then does so against an empty record.
    previous_->clear();
}

// While recording, nothing reaches the backend from here: the command is stored and endFrame
// decides what is dispatched. Otherwise it is carried out at once.
void Renderer::emit(const FrameCommand& command, const Vertex* vertices) {
    if (!recording_) {
        dispatch(command, vertices);
        return;
    }
    FrameCommand c = command;
    if (c.kind == FrameCommand::Kind::Batch) {
        // flush() empties pending_ right after this call, so the vertices are copied. The batch
        // keeps an index rather than a pointer, which stays right when the vector grows.
        c.firstVertex = record_->vertices.size();
        record_->vertices.insert(record_->vertices.end(), vertices, vertices + c.vertexCount);
    }
    record_->commands.push_back(c);
}

void Renderer::dispatch(const FrameCommand& c, const Vertex* vertices) {
    switch (c.kind) {
    case FrameCommand::Kind::Batch:
        submitBatch(c.texture, c.blend, vertices, c.vertexCount / 4);
        break;
    case FrameCommand::Kind::ClipMask:
        onBeginClipMask(c.threshold, c.inverted, c.depth);
        break;
    case FrameCommand::Kind::ClipContent:
        onBeginClipContent(c.inverted, c.depth);
        break;
    case FrameCommand::Kind::EndClip:
        onEndClip(c.depth);
        break;
    case FrameCommand::Kind::Scissor:
        // The pointer leads into the command, which may be a local of the caller, so a backend
        // must copy the rectangle to use it after the call.
        onScissor(&c.rect);
        break;
    case FrameCommand::Kind::NoScissor:
        onScissor(nullptr);
        break;
    }
}

// Replays the recorded frame for one area. Clip and scissor commands are all sent, even when no
// quad near them reaches the area, so the backend passes through the same states in the same order
// as in a whole redraw; only batches are thinned out.
void Renderer::replayArea(const Rect& area) {
    // The backend redraws a little more than the area (its pixel rounding, the linear
    // filtering at the edges): quads this close may still reach it.
    const Rect& view = record_->viewportPixels;
    const Rect& design = record_->designRect;
    const float unitsPerPixel = view.size.width > 0 ? design.size.width / view.size.width : 1.0f;
    // Three pixels in design units: a design 1280 wide shown on 640 pixels has 2 units a pixel, so
    // the margin is 6 and an area of x 100..200 reaches 94..206.
    const float margin = 3.0f * unitsPerPixel;
    const Rect reach(area.minX() - margin, area.minY() - margin, area.size.width + 2 * margin,
                     area.size.height + 2 * margin);
    for (const FrameCommand& c : record_->commands) {
        if (c.kind != FrameCommand::Kind::Batch) {
            dispatch(c, nullptr);
            continue;
        }
        areaQuads_.clear();
        const Vertex* v = record_->vertices.data() + c.firstVertex;
        for (std::size_t q = 0; q + 4 <= c.vertexCount; q += 4) {
            if (quadTouches(v + q, reach)) {
                areaQuads_.insert(areaQuads_.end(), v + q, v + q + 4);
            }
        }
        if (!areaQuads_.empty()) {
            submitBatch(c.texture, c.blend, areaQuads_.data(), areaQuads_.size() / 4);
        }
    }
}

void Renderer::append(const Quad& quad, std::vector<Vertex>& to) {
    to.push_back(quad.bl);
    to.push_back(quad.br);
    to.push_back(quad.tl);
    to.push_back(quad.tr);
    // Counted once, as the quad is handed in: moving a group into pending_ or replaying an area
    // does not count it again.
    ++stats_.quads;
}

// Outside groups a quad joins the open batch or flushes it first. Inside groups it joins the group
// with its texture and blend, so quads A B A B become two batches, AA then BB. Draw order between
// different groups is therefore lost, and groups follow the order of their first quads.
void Renderer::drawQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend) {
    if (groupDepth_ > 0) {
        for (std::size_t i = 0; i < groupsInUse_; ++i) {
            Group& g = groups_[i];
            if (g.texture == texture && g.blend == blend) {
                append(quad, g.vertices);
                return;
            }
        }
        // Group storage is kept from frame to frame, so steady frames allocate nothing.
        if (groupsInUse_ == groups_.size()) {
            groups_.push_back(Group{texture, blend, {}});
        }
        // A reused slot still holds the texture, blend and vertices of an earlier group, so all
        // three are reset.
        Group& g = groups_[groupsInUse_++];
        g.texture = texture;
        g.blend = blend;
        g.vertices.clear();
        append(quad, g.vertices);
        return;
    }
    if (!pending_.empty() && (texture != pendingTexture_ || blend != pendingBlend_)) {
        flush();
    }
    pendingTexture_ = texture;
    pendingBlend_ = blend;
    append(quad, pending_);
}

void Renderer::beginTextureGroups() {
    ++groupDepth_;
}

void Renderer::endTextureGroups() {
    if (groupDepth_ == 0) {
        return;
    }
    // Groups nest by count, and only the outermost end draws what was collected.
    if (--groupDepth_ == 0) {
        // Drawn into the open batch, so quads after the groups can still join the last.
        const std::size_t count = groupsInUse_;
        groupsInUse_ = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Group& g = groups_[i];
            if (!pending_.empty() && (g.texture != pendingTexture_ || g.blend != pendingBlend_)) {
                flush();
            }
            pendingTexture_ = g.texture;
            pendingBlend_ = g.blend;
            pending_.insert(pending_.end(), g.vertices.begin(), g.vertices.end());
        }
    }
}

void Renderer::flushAll() {
    if (groupsInUse_ > 0) {
        // A clip or scissor change inside groups: what was collected so far is drawn
        // first, and collecting goes on afterwards.
        const int depth = groupDepth_;
        // A depth of 1 makes endTextureGroups reach zero and draw even inside nested groups: a
        // depth of 3 goes to 1, then 0, then back to 3.
        groupDepth_ = 1;
        endTextureGroups();
        groupDepth_ = depth;
    }
    flush();
}

void Renderer::flush() {
    if (pending_.empty()) {
        return;
    }
    // The first batch of a frame binds its texture, so it counts as a switch too.
    if (!anyBatch_ || pendingTexture_ != lastTexture_) {
        ++stats_.textureSwitches;
    }
    FrameCommand batch;
    batch.texture = pendingTexture_;
    batch.textureSerial = pendingTexture_ != nullptr ? pendingTexture_->serial() : 0;
    batch.blend = pendingBlend_;
    batch.vertexCount = pending_.size();
    emit(batch, pending_.data());
    // Counted when the batch is built, so for a recorded frame the figures describe the whole
    // frame even if endFrame redraws little or nothing of it.
    ++stats_.drawCalls;
    lastTexture_ = pendingTexture_;
    anyBatch_ = true;
    pending_.clear();
}

void Renderer::beginClipMask(float alphaThreshold, bool inverted) {
    // Waiting quads belong to the state before the mask, so they must go out first. The other clip
    // and scissor calls flush for the same reason.
    flushAll();
    clips_.push_back({alphaThreshold, inverted});
    ++stats_.stencilMasks;
    FrameCommand c;
    c.kind = FrameCommand::Kind::ClipMask;
    c.threshold = alphaThreshold;
    c.inverted = inverted;
    // Taken after the push, so the outermost clip has depth 1.
    c.depth = static_cast<int>(clips_.size());
    emit(c, nullptr);
}

void Renderer::beginClipContent() {
    // Sends the mask's own shapes while the mask is still being written; after the ClipContent
    // command they would be drawn as content.
    flushAll();
    if (clips_.empty()) {
        return;
    }
    FrameCommand c;
    c.kind = FrameCommand::Kind::ClipContent;
    c.inverted = clips_.back().inverted;
    c.depth = static_cast<int>(clips_.size());
    emit(c, nullptr);
}

void Renderer::endClip() {
    flushAll();
    if (clips_.empty()) {
        return;
    }
    FrameCommand c;
    c.kind = FrameCommand::Kind::EndClip;
    // Read before the pop, so the backend gets the level being closed, the same number its mask
    // was opened with.
    c.depth = static_cast<int>(clips_.size());
    emit(c, nullptr);
    clips_.pop_back();
}

void Renderer::pushScissor(const Rect& worldRect) {
    flushAll();
    Rect r = worldRect;
    if (!scissors_.empty()) {
        // Nested scissors show only what both rectangles show.
        const Rect& outer = scissors_.back();
        float x0 = std::max(r.minX(), outer.minX());
        float y0 = std::max(r.minY(), outer.minY());
        float x1 = std::min(r.maxX(), outer.maxX());
        float y1 = std::min(r.maxY(), outer.maxY());
        // x 0..100 inside an outer 50..150 leaves 50..100. Rectangles that do not meet give zero
        // size, not a negative one.
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    // The stack holds the narrowed rectangle, so popScissor only has to send the new top again to
    // restore the outer one.
    scissors_.push_back(r);
    FrameCommand c;
    c.kind = FrameCommand::Kind::Scissor;
    c.rect = r;
    emit(c, nullptr);
}

void Renderer::popScissor() {
    flushAll();
    if (scissors_.empty()) {
        return;
    }
    scissors_.pop_back();
    FrameCommand c;
    c.kind = scissors_.empty() ? FrameCommand::Kind::NoScissor : FrameCommand::Kind::Scissor;
    if (!scissors_.empty()) {
        c.rect = scissors_.back();
    }
    emit(c, nullptr);
}

void Renderer::endFrame() {
    flushAll();
    // Unbalanced clips would leak into the next frame; close them here.
    while (!clips_.empty()) {
        FrameCommand c;
        c.kind = FrameCommand::Kind::EndClip;
        c.depth = static_cast<int>(clips_.size());
        emit(c, nullptr);
        clips_.pop_back();
    }
    // One command is enough however many scissors were left open, since each replaces the one
    // before instead of nesting in the backend.
    if (!scissors_.empty()) {
        scissors_.clear();
        FrameCommand c;
        c.kind = FrameCommand::Kind::NoScissor;
        emit(c, nullptr);
    }
    if (recording_) {
        const FrameDamage damage = compareFrames(*previous_, *record_);
        // The backend hears of the damage before any command is dispatched, and also when there is
        // none. After that the frame is replayed whole, by areas or not at all.
        const Redraw how = onRedraw(damage);
        if (damage.any && (damage.everything || how == Redraw::Whole)) {
            for (const FrameCommand& c : record_->commands) {
                dispatch(c, c.kind == FrameCommand::Kind::Batch
                                ? record_->vertices.data() + c.firstVertex
                                : nullptr);
            }
        } else if (damage.any) {
            for (const Rect& area : damage.areas) {
                onRedrawArea(area);
                replayArea(area);
            }
        }
        // Must follow the comparison and the replay, which read both records. This frame becomes
        // the one to compare with, and the older record is emptied and refilled by the next
        // beginFrame.
        std::swap(record_, previous_);
        recording_ = false;
    }
    onEndFrame();
    last_ = stats_;
}

} // namespace engine
