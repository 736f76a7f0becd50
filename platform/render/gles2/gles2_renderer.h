// The OpenGL ES 2 backend of the renderer: uploads textures on first use, draws each
// batch of quads with one shader (premultiplied vertex colour, alpha-threshold discard
// while a stencil mask is written), maps blend functions, nests stencil clips one bit
// per level and turns world-space scissor rectangles into pixels.
#pragma once

#include "platform/render/gles2/window_picture.h"
#include "platform/render/renderer.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// World (design) rectangle to frame pixels through the viewport that shows designRect.
// Rounds outward so an edge on a pixel boundary is kept; never negative in size.
PixelBox worldRectToPixels(const Rect& world, const Rect& viewportPixels, const Rect& designRect);
// The stencil bit of a clip nesting level (1 = outermost) and the bits a fragment must
// have set to lie inside every clip up to that level.
constexpr unsigned stencilBitForDepth(int depth) {
    return 1u << unsigned(depth - 1);
}
constexpr unsigned stencilMaskUpToDepth(int depth) {
    return stencilBitForDepth(depth) | (stencilBitForDepth(depth) - 1u);
}
GLenum glBlendFactor(BlendFactor f);

class Gles2Renderer : public Renderer {
public:
    // Needs a current GLES2 context; compiles the shader and makes the buffers.
    Gles2Renderer();
    ~Gles2Renderer() override;
    bool isReady() const { return program_ != 0; }
    // Off for an overlay drawn over an already drawn frame.
    void setClearOnBegin(bool on) { clearOnBegin_ = on; }
    // On (the default): frames are redrawn only where they differ from the last one, into
    // a picture that is kept: the window's own back buffer when the host says it keeps
    // its picture, else an offscreen picture copied to the window each frame. A still
    // board then costs nothing, or one copy a frame. Off: every frame is drawn whole,
    // straight to the window.
    void setRedrawOnlyChanges(bool on) { redrawOnlyChanges_ = on; }
    void setClearColor(const Color4F& c) { clear_ = c; }
    // The host says whether the window's back buffer keeps its picture between
    // presents; if it does, only what changed is copied from the kept picture.
    void setWindowKeepsPicture(bool kept) { window_.setKept(kept); }
    // The window lost what it showed (uncovered, resized): the next frame is whole.
    void invalidateWindow() { window_.invalidate(); }
    // What of the window changed since the last call: the part to present.
    WindowArea takePresentArea() { return window_.takePresentArea(); }
    // Reads the drawn frame (before it is presented) as straight RGBA, rows top to bottom.
    std::vector<std::uint8_t> readPixels(int width, int height) const;

protected:
    void onBeginFrame(const Size& framePixels, const Rect& viewportPixels,
                      const Rect& designRect) override;
    void submitBatch(Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                     std::size_t quadCount) override;
    void onBeginClipMask(float alphaThreshold, bool inverted, int depth) override;
    void onBeginClipContent(bool inverted, int depth) override;
    void onEndClip(int depth) override;
    void onScissor(const Rect* worldRect) override;
    void onEndFrame() override;
    bool keepsLastFrame() const override { return redrawOnlyChanges_ && clearOnBegin_; }
    Redraw onRedraw(const FrameDamage& damage) override;
    void onRedrawArea(const Rect& area) override;

private:
    bool ensureTarget(int width, int height);
    void releaseTarget();
    // Copies the kept picture to the window, all of it or only `box`.
    void copyTargetToWindow(const PixelBox* box);
    void applyScissor(const PixelBox* box);
    GLuint textureFor(Texture2D* texture);
    void setThreshold(float t);
    void useContentStencil(int depth);

    GLuint program_ = 0;
    GLint uProjection_ = -1, uTexture_ = -1, uThreshold_ = -1;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    GLuint white_ = 0;
    // Shared with the release hooks of uploaded textures: false once the context is gone.
    std::shared_ptr<bool> alive_;
    Rect viewport_, design_;
    Size frame_;
    BlendFunc blend_{BlendFactor::Zero, BlendFactor::Zero};
    bool blendKnown_ = false;
    GLuint boundTexture_ = 0;
    float threshold_ = -2.0f;
    bool clearOnBegin_ = true;
    bool redrawOnlyChanges_ = true;
    // The kept picture: a colour texture with a stencil buffer, the frame's size.
    GLuint target_ = 0, targetColor_ = 0, targetStencil_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool targetFresh_ = false; // just made: its contents are undefined
    bool offscreen_ = false;   // this frame draws into the kept offscreen picture
    bool direct_ = false;      // this frame redraws the window's own kept picture
    bool damageClip_ = false;  // drawing is limited to damage_, the area being redrawn
    PixelBox damage_;
    bool redrawnWhole_ = false;          // this frame redrew all of the kept picture
    std::vector<PixelBox> redrawnParts_; // or these parts of it
    WindowPicture window_;
    Color4F clear_{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace engine
