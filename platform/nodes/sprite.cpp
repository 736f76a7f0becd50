/*
 * Builds sprites from image files, frame names, frames or textures, and steps a sprite through an
 * animation's frames as time passes. The factories that take a source hand the new object to
 * autorelease once the matching init has succeeded. Whatever the source, the picture ends up in
 * texture_ and rect_, with setTextureRect also giving the node its content size, and draw works
 * from those two. frame_ and frameName_ remember where the picture came from and are dropped when
 * a plain texture takes over. Animate changes the picture through setSpriteFrame and keeps the
 * starting frame so that stop can put it back.
 */
#include "platform/nodes/sprite.h"

#include "platform/assets/asset_check.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/render/quad_builder.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& imageFile) {
    auto* s = new Sprite();
    if (!s->initWithFile(imageFile)) {
        // Deleted directly: autorelease has not been called yet, so nothing else will free the
        // object.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* s = new Sprite();
    if (!s->initWithSpriteFrameName(frameName)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Tested before anything else because the content size is read from the texture to build the
    // rectangle.
    if (!texture) {
        return nullptr;
    }
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, Rect(Vec2(), texture->getContentSize()))) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) {
        return false; // the cache has reported the name
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        reportMissingAsset(AssetKind::Frame, frameName);
        return false;
    }
    if (!initWithSpriteFrame(frame)) {
        return false;
    }
    // Must come after initWithSpriteFrame, which goes through the pointer overload of
    // setSpriteFrame and clears the name.
    frameName_ = frameName;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    if (!init()) {
        return false;
    }
    texture_ = texture;
    setTextureRect(rectInPixels);
    return true;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        reportMissingAsset(AssetKind::Frame, frameName);
        return; // keep showing the old frame
    }
    setSpriteFrame(frame);
    frameName_ = frameName;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // Frame, texture and rectangle change together, since the rectangle is only meaningful on the
    // texture it belongs to. The name is cleared here and filled in afterwards by the callers that
    // know it.
    frame_ = frame;
    frameName_.clear();
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

void Sprite::setTexture(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) {
        return; // reported by the cache; the old picture stays
    }
    setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        return;
    }
    texture_ = texture;
    // The old frame no longer describes the picture, so getSpriteFrame returns null from here on
    // and the whole texture is shown.
    frame_ = nullptr;
    frameName_.clear();
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    rect_ = rectInPixels;
    setContentSize(rectInPixels.size);
}

void Sprite::draw(Renderer& renderer, const DrawContext& ctx) {
    // An empty sprite, or a rectangle without area, draws nothing.
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) {
        return;
    }
    Quad q = makeQuad(ctx.world, Rect(Vec2(), rect_.size), texture_.get(), rect_,
                      premultipliedColor(color_, ctx.opacity), flipX_, flipY_);
    renderer.drawQuad(q, texture_.get(), blend_);
}

// --- Animate ----------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    return makeAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        return false;
    }
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Null when the target is not a sprite or shows a plain texture; stop then has nothing to
    // restore.
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
    // No frame has index -1, so the first update sets its frame even when that is frame 0.
    lastFrame_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) {
        return;
    }
    const int n = int(frames.size());
    // A loop count of 0 plays once, which also keeps n * loops above zero for the division below.
    const int loops = int(std::max(1u, animation_->getLoops()));
    // Frame k of loop l shows from (l * n + k) / (n * loops) of the way on.
    int step = int(std::floor(std::clamp(t, 0.0f, 1.0f) * float(n * loops)));
    // With 4 frames and 2 loops, t = 0.6 gives step 4, which is frame 0 of the second loop. At t =
    // 1 the step is 8, one past the end, and the last frame is held instead of wrapping to frame
    // 0.
    int index = step >= n * loops ? n - 1 : step % n;
    if (index != lastFrame_) {
        sprite->setSpriteFrame(frames[std::size_t(index)].get());
        lastFrame_ = index;
    }
}

void Animate::stop() {
    // The restore needs target_, so it runs before the base class's stop.
    if (animation_->getRestoreOriginalFrame() && original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
            sprite->setSpriteFrame(original_.get());
        }
    }
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    // The copy plays the same Animation object but keeps its own starting frame and position.
    return Animate::create(animation_.get());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it) {
        frames.push_back(it->get());
    }
    Animation* reversed =
        Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

} // namespace engine
