// What nodes draw into. Nodes submit textured quads in drawing order; the renderer
// batches consecutive quads of the same texture and blend function into one draw
// call, so every backend (headless, OpenGL ES 2) batches identically and reports the
// same counters. Clipping comes as stencil masks (with an alpha threshold and an
// inverted mode) and scissor rectangles.
#pragma once

#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture2D;
struct FrameCommand;
struct FrameDamage;
struct FrameRecord;

struct Vertex {
    Vec2 pos; // world (design) coordinates
    float u = 0.0f, v = 0.0f;
    Color4B color; // premultiplied by opacity
};

// Four corners: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

struct RenderStats {
    std::size_t drawCalls = 0;
    std::size_t quads = 0;
    std::size_t textureSwitches = 0;
    std::size_t stencilMasks = 0;
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    // Starts a frame: the frame in pixels, the viewport of the design area in pixels,
    // and the design rectangle (origin and size in points) the viewport shows.
    void beginFrame(const Size& framePixels, const Rect& viewportPixels, const Rect& designRect);
    // Texture nullptr draws a solid colour.
    void drawQuad(const Quad& quad, Texture2D* texture, const BlendFunc& blend);
    // Stencil clipping: quads between beginClipMask and beginClipContent write the
    // mask (pixels with alpha above the threshold); content is then drawn where the
    // mask is set, or where it is not when inverted; endClip restores the outer state.
    void beginClipMask(float alphaThreshold, bool inverted);
    void beginClipContent();
    void endClip();
    // Between these, quads are collected per texture and blend function and drawn group
    // by group (groups in the order they first appear) when the outermost group ends or
    // a clip or scissor change comes; nests.
    void beginTextureGroups();
    void endTextureGroups();
    // Scissor in world coordinates; nested rectangles intersect.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    void endFrame();

    const RenderStats& stats() const { return stats_; }
    // Counters of the last finished frame.
    const RenderStats& lastFrameStats() const { return last_; }

protected:
    // Backend hooks. submitBatch receives 4 vertices per quad, in Quad corner order.
    virtual void onBeginFrame(const Size& framePixels, const Rect& viewportPixels,
                              const Rect& designRect) = 0;
    virtual void submitBatch(Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                             std::size_t quadCount) = 0;
    virtual void onBeginClipMask(float alphaThreshold, bool inverted, int depth) = 0;
    virtual void onBeginClipContent(bool inverted, int depth) = 0;
    virtual void onEndClip(int depth) = 0;
    virtual void onScissor(const Rect* worldRect) = 0; // nullptr = no scissor
    virtual void onEndFrame() = 0;
    // A backend that keeps its last picture says so: its frames are then recorded and
    // compared with the previous one, onRedraw tells what differs, and the commands are
    // replayed only when something does: once whole, or (when onRedraw answers ByArea)
    // once per damaged area, after onRedrawArea, with only the quads that touch it.
    enum class Redraw { Whole, ByArea };
    virtual bool keepsLastFrame() const { return false; }
    virtual Redraw onRedraw(const FrameDamage&) { return Redraw::Whole; }
    virtual void onRedrawArea(const Rect&) {}
    // The kept picture is lost: the next frame is compared with nothing, so it is drawn
    // whole. Call it from onBeginFrame at the latest.
    void forgetLastFrame();

private:
    void emit(const FrameCommand& command, const Vertex* vertices);
    void dispatch(const FrameCommand& command, const Vertex* vertices);
    // Replays the recorded frame's commands for one damaged area, batches cut down to
    // the quads that touch it.
    void replayArea(const Rect& area);
    void flush();
    // Draws the collected groups, then the open batch.
    void flushAll();
    void append(const Quad& quad, std::vector<Vertex>& to);
    struct Group {
        Texture2D* texture;
        BlendFunc blend;
        std::vector<Vertex> vertices;
    };
    std::vector<Group> groups_;
    std::size_t groupsInUse_ = 0;
    int groupDepth_ = 0;
    struct ClipState {
        float threshold;
        bool inverted;
    };
    std::vector<Vertex> pending_;
    Texture2D* pendingTexture_ = nullptr;
    BlendFunc pendingBlend_;
    Texture2D* lastTexture_ = nullptr;
    bool anyBatch_ = false;
    bool recording_ = false;
    std::unique_ptr<FrameRecord> record_, previous_;
    std::vector<Vertex> areaQuads_; // replayArea's batch, kept from frame to frame
    std::vector<ClipState> clips_;
    std::vector<Rect> scissors_;
    RenderStats stats_, last_;
};

} // namespace engine
