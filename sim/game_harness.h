// The level harness with the game's menus behind it: a level left for the world map or
// the level selection shows the real screens, made with the harness's own progress and
// settings. The scenario runner's programs, the bot and the menu tests use it; the
// gameplay tests play on the LevelHarness alone and link no menus.
#pragma once

#include "menus/menu_scenes.h"
#include "sim/level_harness.h"

namespace sim {

class GameHarness : public LevelHarness {
public:
    // Boots as a LevelHarness does (not attached: an attached harness plays in a game
    // whose application has installed its menus already).
    explicit GameHarness(const HarnessOptions& options = {})
        : LevelHarness(options), menus_(progress(), settings()) {}

private:
    MenuScenes menus_;
};

} // namespace sim
