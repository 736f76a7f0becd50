// A pair of pieces whose exchange would make a match: the result of the hint search.
#pragma once

#include "game/core/candy.h"
#include "platform/base/ref.h"

class HintCandy : public engine::Ref {
public:
    HintCandy(Candy* first, Candy* second);

    engine::RefPtr<Candy> firstCandy;
    engine::RefPtr<Candy> secondCandy;
};
