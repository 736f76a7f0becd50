/*
 * Builds animations from already cached sprite frames and keeps them by name in one process-wide
 * cache. Loading a plist resolves each listed frame name through the sprite-frame cache, so the
 * atlases must be loaded first. A bad entry costs only itself: missing frames are reported and
 * dropped, and an animation left with none is skipped.
 */
#include "platform/assets/animation.h"

#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/plist_reader.h"
#include "platform/base/log.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    return makeAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    frames_.clear();
    // Null frames are dropped, so the stored list, and with it the duration, can be shorter than
    // the input.
    for (SpriteFrame* f : frames) {
        if (f) {
            frames_.emplace_back(f);
        }
    }
    // A negative delay becomes 0, which makes the duration 0 as well.
    delay_ = delayPerUnit > 0 ? delayPerUnit : 0.0f;
    loops_ = loops;
    return true;
}

float Animation::getDuration() const {
    // For example, 5 frames with delay 0.1 and 2 loops give 1.0.
    return float(frames_.size()) * delay_ * float(loops_);
}

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache instance;
    return &instance;
}

bool AnimationCache::addAnimationsWithFile(const std::string& plist) {
    std::string path;
    auto root = readPlistFile(plist, AssetKind::Other, path);
    if (!root) {
        return false;
    }
    const PlistValue* animations = root->find("animations");
    if (!animations || animations->type != PlistValue::Type::Dict) {
        log("animations '" + path + "': no <animations> dictionary");
        return false;
    }
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& [name, entry] : animations->dict) {
        const PlistValue* list = entry.find("frames");
        if (!list || list->type != PlistValue::Type::Array) {
            log("animations '" + path + "': animation '" + name + "' has no frame list");
            continue;
        }
        std::vector<SpriteFrame*> resolved;
        for (const auto& f : list->array) {
            SpriteFrame* frame = frames->getSpriteFrameByName(f.text);
            if (!frame) {
                reportMissingAsset(AssetKind::Frame, f.text);
                continue;
            }
            resolved.push_back(frame);
        }
        if (resolved.empty()) {
            log("animations '" + path + "': animation '" + name + "' has no loadable frame");
            continue;
        }
        // The count is cut to a whole number and is at least 1: 2.7 gives 2, while 0 or -1 gives
        // 1.
        double loops = entry.numberOr("loops", 1);
        addAnimation(Animation::create(resolved, float(entry.numberOr("delay", 0.1)),
                                       loops >= 1 ? unsigned(loops) : 1u),
                     name);
    }
    // True means the file had an animations dictionary, even if every entry in it was skipped.
    return true;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) {
        // A name already present is overwritten, so the last file loaded wins.
        animations_[name] = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        reportMissingAsset(AssetKind::Animation, name);
        return nullptr;
    }
    return it->second.get();
}

void AnimationCache::removeAll() {
    animations_.clear();
}

} // namespace engine
