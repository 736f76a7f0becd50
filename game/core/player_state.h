// What the player keeps from one level to the next: the progress (stars and best score
// per level, the highest unlocked level, the island last opened) and the settings (the
// sound switch and the two volumes). Plain values: the application owns one of each and hands them
// on.
#pragma once

#include "game/core/constants.h"

#include <array>

namespace isles {

// One value per level, level n at index n - 1.
using ProgressArray = std::array<int, kLevelCount>;

struct PlayerProgress {
    // The most stars earned per level (0..3; raised during play, saved with a win).
    ProgressArray stars{};
    // The best winning score per level.
    ProgressArray bestScores{};
    // The highest level that may be played.
    int unlockedLevel = 1;
    // The levels before the island the world map opened last (0, 48, 96 or 144): level
    // selection shows the 48 after them.
    int levelsBeforeOpenIsland = 0;

    // The stars of level n; 0 for a number that is no level.
    int starsOf(int level) const {
        return level >= 1 && level <= kLevelCount ? stars[static_cast<std::size_t>(level - 1)] : 0;
    }
};

inline constexpr int kFullVolume = 100;

struct PlayerSettings {
    // Sound effects and music play (the world map's sound button switches it).
    bool soundOn = true;
    // How loud each plays while the sound is on, in percent (0..100).
    int musicVolume = kFullVolume;
    int effectsVolume = kFullVolume;
};

} // namespace isles
