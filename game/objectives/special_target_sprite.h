// One target counter: the kind's icon, the count label, how many are still to
// collect, and the target kind. A counter of the level being played shows one of the
// level's own counters (its kind and count are the level's); the target intro's
// counters keep their own. Its two pictures are placed on a layer by its owner.
#pragma once

#include "game/level/level.h"
#include "platform/base/ref.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"

#include <memory>

class SpecialTargetSprite : public engine::Ref {
    std::shared_ptr<model::Level> level_; // kept alive while a flyer still counts on it
    model::TargetSlot own_;

public:
    // A counter of its own for kind index + 1.
    SpecialTargetSprite(int iconNumber, int count, int index);
    // The view of the level's counter number `slot`.
    SpecialTargetSprite(std::shared_ptr<model::Level> level, std::size_t slot);

    engine::RefPtr<engine::Sprite> icon;
    engine::RefPtr<engine::Label> countLabel;
    int& remaining;
    int& kind;

private:
    void makePictures(int iconNumber, int count);
};
