// The headless renderer: records the batches of each frame instead of drawing them.
#include "platform/render/headless/headless_renderer.h"

namespace engine {

void HeadlessRenderer::onBeginFrame(const Size&, const Rect&, const Rect&) {
    batches_.clear();
    depth_ = 0;
}

void HeadlessRenderer::submitBatch(Texture2D* texture, const BlendFunc& blend, const Vertex*,
                                   std::size_t quadCount) {
    batches_.push_back({texture, blend, quadCount, depth_});
}

void HeadlessRenderer::onBeginClipMask(float, bool, int depth) {
    depth_ = depth;
}

void HeadlessRenderer::onEndClip(int depth) {
    depth_ = depth - 1;
}

void HeadlessRenderer::onEndFrame() {
    lastBatches_.swap(batches_);
}

} // namespace engine
