// The buttons a script can press by name: the continue offer's, the result panels',
// the world map's settings menu and any other named node on screen, so a scenario
// does not need their coordinates.
#pragma once

#include "platform/base/types.h"

#include <optional>
#include <string>

namespace sim {

// Where the button called `name` stands on screen (its centre), or nothing when the
// running scene shows no such button.
std::optional<engine::Vec2> pressPoint(const std::string& name);

// The names pressPoint knows besides node names, for messages and the docs.
const char* pressNames();

} // namespace sim
