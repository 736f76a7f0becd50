// A listening point on match clearing: every piece that match clearing fires, turns
// into a special or hits is reported here in the order it happens, so tests and the
// scenario runner can follow the walk over the match lists without touching effects.
#pragma once

#include "game/core/candy.h"

#include <functional>

namespace isles {

enum class ClearingStep { Fire, MakeSpecial, Hit };

using ClearingProbe = std::function<void(ClearingStep step, const Candy& piece)>;

// Installs the probe (an empty function removes it). Only one probe at a time.
void setClearingProbe(ClearingProbe probe);

// Reports one step to the installed probe, if any.
void reportClearingStep(ClearingStep step, const Candy& piece);

} // namespace isles
