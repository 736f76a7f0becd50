// One cell record per board cell: the cell code (gap, plain, ice under or over the
// piece), its place, and the sprites of its checkerboard square and its ice or lock.
#pragma once

#include "platform/base/ref.h"
#include "platform/nodes/sprite.h"

class Tiles : public engine::Ref {
public:
    Tiles(int kind, int row, int column);

    int kind = 0;
    int row = 0;
    int column = 0;
    engine::RefPtr<engine::Sprite> backgroundSprite;
    engine::RefPtr<engine::Sprite> iceSprite;
};
