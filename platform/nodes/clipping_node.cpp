/*
 * Draws a node's children through a mask taken from a stencil node, and answers on the CPU whether
 * a given point would show them. The stencil is not in the child list, so this class retains it,
 * passes enter and exit on to it and visits it itself. visit draws the stencil between
 * beginClipMask and beginClipContent, then the children up to endClip.
 */
#include "platform/nodes/clipping_node.h"

#include "platform/nodes/sprite.h"
#include "platform/render/renderer.h"

#include <cmath>

namespace engine {

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) {
        node->setStencil(stencil);
    }
    return node;
}

bool ClippingNode::init() {
    return Node::init();
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencil_->isRunning()) {
            stencil_->onExit();
        }
        stencil_->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) {
        return;
    }
    // The new stencil is retained before the old one is released, in case only the old one was
    // keeping it alive.
    if (stencil) {
        stencil->retain();
    }
    if (stencil_) {
        if (stencil_->isRunning()) {
            stencil_->onExit();
        }
        stencil_->release();
    }
    stencil_ = stencil;
    // A running node has already had its onEnter, so a stencil set now must be entered here.
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const DrawContext& parent) {
    if (!visible_) {
        return;
    }
    // The stencil is placed like a child, so it gets this node's world transform, while
    // Node::visit below receives the parent's context.
    DrawContext self;
    self.world = parent.world.concat(getNodeToParentTransform());
    self.opacity = parent.opacity;
    renderer.beginClipMask(alphaThreshold_, inverted_);
    if (stencil_) {
        stencil_->visit(renderer, self);
    }
    renderer.beginClipContent();
    Node::visit(renderer, parent);
    renderer.endClip();
}

namespace {

// Whether `local` (in `node`'s parent coordinates) lands on a stencil pixel that counts.
bool stencilCovers(const Node* node, const Vec2& inParent, float threshold) {
    if (!node->isVisible()) {
        return false;
    }
    const Vec2 local = node->getParentToNodeTransform().apply(inParent);
    const Size& size = node->getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height) {
        const auto* sprite = dynamic_cast<const Sprite*>(node);
        if (sprite && sprite->getTexture()) {
            if (threshold >= 1.0f) {
                return true; // the geometry itself is the mask
            }
            const Rect& r = sprite->getTextureRect();
            // Sprite content runs bottom-up; texture rows run top-down.
            int px = int(r.minX() + local.x * r.size.width / size.width);
            // The y axis is flipped: at height 75 of 100, a 50-pixel-high rectangle starting at
            // row 10 is read at 10 + 25 * 50 / 100, row 22.
            int py = int(r.minY() + (size.height - local.y) * r.size.height / size.height);
            float alpha = float(sprite->getTexture()->alphaAt(px, py)) / 255.0f;
            if (alpha > threshold) {
                return true;
            }
        } else if (dynamic_cast<const LayerColor*>(node)) {
            return true; // a colour layer masks its whole rectangle
        }
    }
    // Children are tested even when the point misses this node, since they may reach beyond its
    // rectangle.
    for (const Node* child : node->getChildren()) {
        if (stencilCovers(child, local, threshold)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool ClippingNode::isPointVisible(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    // Without a stencil nothing is covered, so no point is visible, or every point when inverted.
    const bool covered = stencil_ && stencilCovers(stencil_, local, alphaThreshold_);
    return inverted_ ? !covered : covered;
}

} // namespace engine
