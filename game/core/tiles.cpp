// The cell record: cell code, place and the two pictures of the cell.
#include "game/core/tiles.h"

Tiles::Tiles(int kind_, int row_, int column_) : kind(kind_), row(row_), column(column_) {}
