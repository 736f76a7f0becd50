/*
 * Finds which textures a node tree draws by visiting it with a renderer that records batches
 * instead of drawing them, then passes that list, plus the caller's extras, to decodeTextures.
 */
#include "platform/engine/texture_prefetch.h"

#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_decoding.h"

#include <algorithm>

namespace engine {

namespace {

// Draws nothing: each batch only adds its texture to the list.
class TextureCollector : public Renderer {
public:
    std::vector<Texture2D*> textures;

protected:
    void onBeginFrame(const Size&, const Rect&, const Rect&) override {}
    void submitBatch(Texture2D* texture, const BlendFunc&, const Vertex*, std::size_t) override {
        // Keeps each texture once, in order of first use: batches A, B, A give A, B.
        if (texture != nullptr &&
            std::find(textures.begin(), textures.end(), texture) == textures.end()) {
            textures.push_back(texture);
        }
    }
    void onBeginClipMask(float, bool, int) override {}
    void onBeginClipContent(bool, int) override {}
    void onEndClip(int) override {}
    void onScissor(const Rect*) override {}
    void onEndFrame() override {}
};

} // namespace

// The returned pointers are not retained, so something else must keep the textures alive.
std::vector<Texture2D*> texturesDrawnBy(Node* root) {
    if (root == nullptr) {
        return {};
    }
    TextureCollector collector;
    collector.beginFrame(Size(1.0f, 1.0f), Rect(0.0f, 0.0f, 1.0f, 1.0f),
                         Rect(0.0f, 0.0f, 1.0f, 1.0f));
    // The default context carries opacity 255 and nothing from root's real parents.
    root->visit(collector, DrawContext{});
    collector.endFrame();
    // A member of a local is not moved implicitly; without std::move the vector would be copied.
    return std::move(collector.textures);
}

void decodeTexturesDrawnBy(Node* root, const std::vector<Texture2D*>& more) {
    if (!Director::framesAreDrawn()) {
        return; // nothing will be drawn: a picture is decoded only if its pixels are read
    }
    // A null root gives an empty list, so the textures in more are still decoded.
    std::vector<Texture2D*> textures = texturesDrawnBy(root);
    textures.insert(textures.end(), more.begin(), more.end());
    decodeTextures(textures);
}

} // namespace engine
