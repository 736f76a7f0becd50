// One target counter: the kind's icon, the count label, how many are still to
// collect, and the target kind. Its two pictures are placed on a layer by its owner.
#pragma once

#include "platform/base/ref.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"

class SpecialTargetSprite : public engine::Ref {
public:
    SpecialTargetSprite(int iconNumber, int count, int index);

    engine::RefPtr<engine::Sprite> icon;
    engine::RefPtr<engine::Label> countLabel;
    int remaining = 0;
    int kind = 0;
};
