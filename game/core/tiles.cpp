// The cell record: cell code, place and the two pictures of the cell.
#include "game/core/tiles.h"

#include <utility>

Tiles::Tiles(std::shared_ptr<model::Level> level, int kind_, int row_, int column_)
    : level_(std::move(level)), kind(level_ ? level_->cell(row_, column_).kind : ownKind_),
      row(row_), column(column_) {
    kind = kind_;
}
