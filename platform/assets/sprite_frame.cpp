/*
 * Loads atlas files into one shared map of named texture rectangles. Loading reads the plist
 * first, then fetches the texture through TextureCache, and only then checks the frames, because
 * their bounds are tested against the texture's real size. Every frame holds a counted reference
 * to its texture, so a picture stays alive while frames cut from it do. TextureCache relies on
 * framesOf to tell these references from those of other holders.
 */
#include "platform/assets/sprite_frame.h"

#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/plist_reader.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"

#include <filesystem>

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    return makeAutoreleased<SpriteFrame>(texture, rectInPixels);
}

// Fails without a texture, so a frame that was initialised has one to return.
bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels) {
    if (!texture) {
        return false;
    }
    texture_ = texture;
    rect_ = rectInPixels;
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string path;
    auto root = readPlistFile(plist, AssetKind::Other, path);
    if (!root) {
        return false;
    }
    const PlistValue* frames = root->find("frames");
    if (!frames || frames->type != PlistValue::Type::Dict) {
        log("sprite frames '" + path + "': no <frames> dictionary");
        return false;
    }
    // The texture sits next to the atlas; without a name, it shares the atlas's stem.
    std::string textureName;
    if (const PlistValue* meta = root->find("metadata")) {
        textureName = meta->stringOr("textureFileName");
    }
    std::filesystem::path atlasPath(path);
    if (textureName.empty()) {
        // An atlas "res/hero.plist" that names no texture gets "hero.png", looked up below as
        // "res/hero.png".
        textureName = atlasPath.filename().replace_extension(".png").string();
    }
    const std::string texturePath = (atlasPath.parent_path() / textureName).string();
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("sprite frames '" + path + "': texture '" + textureName + "' cannot be loaded");
        return false;
    }
    const float tw = float(texture->getPixelsWide());
    const float th = float(texture->getPixelsHigh());
    int added = 0;
    for (const auto& [name, entry] : frames->dict) {
        // "{{2,2},{72,72}}" becomes x 2, y 2, width 72, height 72, so its right edge is 74 and the
        // texture must be at least 74 pixels wide. An entry that is no dictionary gives an empty
        // string here, hence no numbers.
        std::vector<double> r = numbersInString(entry.stringOr("frame"));
        if (entry.type != PlistValue::Type::Dict || r.size() != 4) {
            log("sprite frames '" + path + "': frame '" + name +
                "' has no {{x,y},{w,h}} rectangle");
            // A bad frame costs only itself; the remaining ones are still loaded.
            continue;
        }
        if (const PlistValue* rot = entry.find("rotated"); rot && rot->number != 0) {
            log("sprite frames '" + path + "': frame '" + name + "' is rotated; not supported");
            continue;
        }
        const Rect rect{float(r[0]), float(r[1]), float(r[2]), float(r[3])};
        if (rect.minX() < 0 || rect.minY() < 0 || rect.size.width <= 0 || rect.size.height <= 0 ||
            rect.maxX() > tw || rect.maxY() > th) {
            log("sprite frames '" + path + "': frame '" + name + "' " + entry.stringOr("frame") +
                " lies outside its " + std::to_string(int(tw)) + "x" + std::to_string(int(th)) +
                " texture; skipped");
            continue;
        }
        addSpriteFrame(SpriteFrame::create(texture, rect), name);
        ++added;
    }
    // An atlas with an empty frame list counts as loaded. The result is false here only when there
    // were frames and every one was skipped.
    return added > 0 || frames->dict.empty();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        // A name already in use is taken over by the new frame, so a later atlas can replace
        // frames of an earlier one.
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// Goes through the whole map on each call. TextureCache adds its own single reference to the
// result: with three frames cut from a texture, a reference count of 4 means nobody else holds it.
std::size_t SpriteFrameCache::framesOf(const Texture2D* texture) const {
    std::size_t n = 0;
    for (const auto& [name, frame] : frames_) {
        n += frame->getTexture() == texture ? 1u : 0u;
    }
    return n;
}

void SpriteFrameCache::removeAll() {
    // Drops only the cache's references; a frame held elsewhere lives on with its texture.
    frames_.clear();
}

} // namespace engine
