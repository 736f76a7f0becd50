// The piece record: its cell, colour, special kind and sprite.
#include "game/core/candy.h"

#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"

// Ties a record to one model cell and keeps a picture in step with it. Both level constructors
// bind colour, special and the two flags to the cell by reference, then pick a frame name and make
// the sprite. One deals a new colour into the cell, the other reads what already stands there.
// Assigning or resetting the sprite also writes the cell's drawn flag, so dropSprite changes the
// model as well as the screen.
const std::array<std::string, 5> Candy::image_Name = {"1.png", "2.png", "3.png", "4.png", "5.png"};

namespace {

bool isCandyColour(int color) {
    return model::isPlainColour(color);
}

} // namespace

Candy::Candy(int color_, int row_, int column_) : Candy(nullptr, color_, row_, column_) {}

// The parameter has been moved from by the time the cell is looked up, so the lookup goes through
// level_, which must stay declared before cell_.
Candy::Candy(std::shared_ptr<model::Level> level, int color_, int row_, int column_)
    : level_(std::move(level)), cell_(level_ ? level_->cell(row_, column_) : ownCell_), row(row_),
      column(column_), color(cell_.color), specialType(cell_.special), sprite(&cell_.drawn),
      collectMarker(&cell_.badge) {
    // These are references: the writes land in the model cell, and the two resets clear its drawn
    // and badge flags.
    color = color_;
    specialType = 0;
    sprite.reset();
    collectMarker.reset();
    // Only the five candy colours have a plain frame; anything else (0, or a code a
    // caller should have applied afterwards) leaves the cell without a picture rather
    // than reading past the frame names.
    if (!isCandyColour(color)) {
        return;
    }
    MySprite* picture = MySprite::createWithFrameCache(plainFrameName());
    if (picture) {
        picture->initOptions(color, row, column);
    }
    sprite = picture;
}

Candy::Candy(std::shared_ptr<model::Level> level, int row_, int column_)
    : level_(std::move(level)), cell_(level_->cell(row_, column_)), row(row_), column(column_),
      color(cell_.color), specialType(cell_.special), sprite(&cell_.drawn),
      collectMarker(&cell_.badge) {
    std::string frame;
    // Binding the sprite wrote no flag, so drawn still holds the model's value here. Items and
    // stones need it set, a plain colour does not.
    if (isCandyColour(color)) {
        frame = plainFrameName();
    } else if (model::isItem(color) && cell_.drawn) {
        frame = "special_" + std::to_string(color) + ".png";
    } else if (color == model::kStone && cell_.drawn) {
        frame = "stone_" + std::to_string(cell_.stone) + ".png";
    }
    if (frame.empty()) {
        sprite = nullptr;
        return;
    }
    MySprite* picture = MySprite::createWithFrameCache(frame);
    if (picture) {
        picture->initOptions(color, row, column);
    }
    sprite = picture;
}

Candy::~Candy() = default;

std::string Candy::plainFrameName() const {
    if (!isCandyColour(color)) {
        return std::string(isles::kSimplePrefix) + image_Name[0];
    }
    // Colours count from 1, the array from 0: colour 3 takes image_Name[2] and gives
    // "simple3.png".
    return std::string(isles::kSimplePrefix) + image_Name[static_cast<std::size_t>(color - 1)];
}

bool Candy::isSamePiece(const Candy& other) const {
    return color == other.color && row == other.row && column == other.column;
}

void Candy::dropSprite() {
    if (!sprite) {
        return;
    }
    // The touch state hears of the loss first, and only for the level being played.
    if (GameScene* scene = GameScene::current; scene != nullptr && belongsTo(scene->level())) {
        scene->boardTouch().pieceGone(model::at(row, column));
    }
    sprite->removeFromParent();
    sprite.reset();
}
