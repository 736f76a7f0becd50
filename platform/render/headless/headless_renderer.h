// The renderer of headless runs: batches exactly like the desktop renderer and keeps
// the counters and a log of the batches of the last frame, but draws no pixels.
#pragma once

#include "platform/render/renderer.h"

#include <vector>

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    struct Batch {
        Texture2D* texture;
        BlendFunc blend;
        std::size_t quads;
        int clipDepth;
    };
    const std::vector<Batch>& lastFrameBatches() const { return lastBatches_; }

protected:
    void onBeginFrame(const Size&, const Rect&, const Rect&) override;
    void submitBatch(Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                     std::size_t quadCount) override;
    void onBeginClipMask(float, bool, int depth) override;
    void onBeginClipContent(bool, int) override {}
    void onEndClip(int depth) override;
    void onScissor(const Rect*) override {}
    void onEndFrame() override;

private:
    std::vector<Batch> batches_, lastBatches_;
    int depth_ = 0;
};

} // namespace engine
