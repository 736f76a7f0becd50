// Frame animations: a named list of sprite-frame names with a delay per frame and a
// loop count, loaded from animation plist files into the animation cache.
#pragma once

#include "platform/assets/sprite_frame.h"
#include "platform/base/ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    // frames * delay * loops.
    float getDuration() const;
    // Whether Animate puts the sprite's frame from before the animation back at the end.
    void setRestoreOriginalFrame(bool restore) { restoreOriginal_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginal_; }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginal_ = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    // Frames named in the file must already be in the sprite-frame cache.
    bool addAnimationsWithFile(const std::string& plist);
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAll();

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

} // namespace engine
