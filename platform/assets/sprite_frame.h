// Sprite frames: named rectangles of a texture, loaded from atlas plist files into the
// sprite-frame cache. The plist layout is documented in docs/asset-formats.md.
#pragma once

#include "platform/base/ref.h"
#include "platform/base/types.h"
#include "platform/render/texture.h"

#include <map>
#include <string>

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels);
    bool init(Texture2D* texture, const Rect& rectInPixels);
    Texture2D* getTexture() const { return texture_.get(); }
    // Rectangle in texture pixels, origin top-left of the texture.
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Loads every frame of an atlas plist; false (with a log line) when the file or its
    // texture is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when no loaded frame has the name (the caller reports it).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeAll();
    std::size_t frameCount() const { return frames_.size(); }
    // How many of the cached frames cut `texture`.
    std::size_t framesOf(const Texture2D* texture) const;

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

} // namespace engine
