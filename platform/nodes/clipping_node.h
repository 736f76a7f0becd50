// Stencil clipping: children are drawn only where the stencil node's pixels (alpha
// above the threshold) cover them, or, inverted, only where they do not.
#pragma once

#include "platform/engine/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Stencil pixels with alpha above this value count (1 = only the geometry's bounds).
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    // Whether a world point shows the children (outside the stencil when inverted).
    bool isPointVisible(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const DrawContext& parent) override;

private:
    Node* stencil_ = nullptr; // retained
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

} // namespace engine
