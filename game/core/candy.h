// One piece record per board cell: its cell, colour code, special kind, the moves its
// sprite plays while the board settles, its sprite and its collect badge. The grid
// GameScene::candy_List owns one Candy per cell for the whole level.
#pragma once

#include "platform/base/ref.h"
#include "platform/engine/actions.h"
#include "platform/nodes/sprite.h"

#include <array>
#include <string>
#include <vector>

class MySprite;

class Candy : public engine::Ref {
public:
    // Colour 0 gives no sprite; colours 1..5 a plain piece sprite at the cell's centre.
    Candy(int color, int row, int column);
    ~Candy() override;

    // "simple" + image_Name[color - 1]: the plain frame of the current colour (1..5).
    std::string get_NormalCandy_Name() const;
    // Same colour, row and column.
    bool isCandyEqual(const Candy& other) const;
    // Takes the piece's picture off the board. The swipe selection points into the
    // sprite's boardRow/boardColumn, so it is dropped first when it is this sprite's.
    void dropSprite();

    static const std::array<std::string, 5> image_Name;

    int row = 0;
    int column = 0;
    int color = 0;
    int specialType = 0;
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> fallActions;
    engine::RefPtr<MySprite> sprite;
    engine::RefPtr<engine::Sprite> collectMarker;
};
