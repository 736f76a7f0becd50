// Sprites: a textured rectangle from an image file or a sprite frame, with colour,
// opacity, blend function and flipping; and Animate, the action that plays a frame
// animation on a sprite. A name that does not resolve gives no sprite (nullptr) and
// one log line per missing name.
#pragma once

#include "platform/assets/animation.h"
#include "platform/assets/sprite_frame.h"
#include "platform/engine/actions.h"
#include "platform/engine/node.h"
#include "platform/render/texture.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (no texture, size 0).
    static Sprite* create();
    // From an image file found through the search paths.
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    bool init() override;
    bool initWithFile(const std::string& imageFile);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels);

    // Shows another frame; a missing name leaves the sprite as it was (and is logged).
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Name of the frame last set by name ("" when set otherwise).
    const std::string& getSpriteFrameName() const { return frameName_; }
    // Shows another image file.
    void setTexture(const std::string& imageFile);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }

    void draw(Renderer& renderer, const DrawContext& ctx) override;

protected:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    std::string frameName_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
};

// Plays an animation's frames on the target sprite; restores the original frame at the
// end when asked to.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int lastFrame_ = -1;
};

} // namespace engine
