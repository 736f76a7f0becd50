// One cell record per board cell: the cell code (gap, plain, ice under or over the
// piece) of the level model's cell it shows, its place, and the sprites of its
// checkerboard square and its ice or lock.
#pragma once

#include "game/level/level.h"
#include "platform/base/ref.h"
#include "platform/nodes/sprite.h"

#include <memory>

class Tiles : public engine::Ref {
    // The level whose cell this shows, or a cell code of its own (a record made without
    // a level).
    std::shared_ptr<model::Level> level_;
    int ownKind_ = 0;

public:
    Tiles(std::shared_ptr<model::Level> level, int kind, int row, int column);

    int& kind;
    int row = 0;
    int column = 0;
    engine::RefPtr<engine::Sprite> backgroundSprite;
    engine::RefPtr<engine::Sprite> iceSprite;
};
