// The hinted pair of pieces.
#include "game/core/hint_candy.h"

HintCandy::HintCandy(Candy* first, Candy* second) : firstCandy(first), secondCandy(second) {}
