// Test support: a renderer that keeps every quad it is given, in order, with the
// texture and the clip depth it was drawn at, and the scissor in force.
#pragma once

#include "platform/render/renderer.h"

#include <optional>
#include <vector>

namespace testing_support {

class CapturingRenderer : public engine::Renderer {
public:
    struct Drawn {
        engine::Quad quad;
        engine::Texture2D* texture;
        engine::BlendFunc blend;
        int clipDepth;
        bool inMask; // drawn as a stencil mask
        std::optional<engine::Rect> scissor;
    };
    std::vector<Drawn> drawn;

    // Starts a frame of the design size.
    void begin() {
        drawn.clear();
        beginFrame(engine::Size(768, 1136), engine::Rect(0, 0, 768, 1136),
                   engine::Rect(0, 0, 768, 1136));
    }

protected:
    void onBeginFrame(const engine::Size&, const engine::Rect&, const engine::Rect&) override {
        depth_ = 0;
        mask_ = false;
        scissor_.reset();
    }
    void submitBatch(engine::Texture2D* texture, const engine::BlendFunc& blend,
                     const engine::Vertex* v, std::size_t quads) override {
        for (std::size_t i = 0; i < quads; ++i) {
            engine::Quad q{v[i * 4], v[i * 4 + 1], v[i * 4 + 2], v[i * 4 + 3]};
            drawn.push_back({q, texture, blend, depth_, mask_, scissor_});
        }
    }
    void onBeginClipMask(float, bool, int depth) override {
        depth_ = depth;
        mask_ = true;
    }
    void onBeginClipContent(bool, int) override { mask_ = false; }
    void onEndClip(int depth) override {
        depth_ = depth - 1;
        mask_ = false;
    }
    void onScissor(const engine::Rect* r) override {
        if (r) {
            scissor_ = *r;
        } else {
            scissor_.reset();
        }
    }
    void onEndFrame() override {}

private:
    int depth_ = 0;
    bool mask_ = false;
    std::optional<engine::Rect> scissor_;
};

} // namespace testing_support
