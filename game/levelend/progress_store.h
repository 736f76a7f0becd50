// The player's progress across runs: stars and best score per level and the highest
// unlocked level, kept in the key-value store as comma-separated texts and one
// integer, and the updates a won or a failed level makes to it; and the player's sound
// switch and volumes beside them.
#pragma once

#include "game/core/player_state.h"

#include <string>

namespace isles {

inline constexpr const char* kStarValuesKey = "StarValues";
inline constexpr const char* kBestScoresKey = "BestScores";
inline constexpr const char* kUnlockValueKey = "unlockValue";
inline constexpr const char* kSoundOnKey = "SoundOn";
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";
inline constexpr int kMaxStars = 3;
inline constexpr int kLevelsPerIsland = 48;

// The stored list text of the first `count` values ("3,0,2"; nothing for no values).
std::string storedListText(const int* values, int count);
// Reads a comma-separated list into `out`, piece i into entry i; an empty or
// non-numeric piece leaves 0 there but still takes its index, entries without a piece
// keep their values, pieces past the last entry are ignored (logged once). A number
// that does not fit an int is logged and read as 0.
void parseProgressList(const std::string& text, ProgressArray& out, const char* what = "list");

// Clears the stars and best scores of `progress` and fills them from "StarValues" and
// "BestScores". A star count outside 0..3 is logged and read as 0, so a damaged save can
// neither crash the star pictures nor be written back; best scores are kept as stored,
// sign and all.
void loadStarsAndScores(PlayerProgress& progress);
// "unlockValue" with the default 1, kept within 1..192 (logged when it was not).
int loadUnlockLevel();

// Everything the menus load on the way to a level (stars, best scores, the unlocked
// level) into `progress`. An entry that starts a level without the menus (a level given
// on the command line, the runner) calls it first, so that a win only ever improves what
// was stored.
void loadProgress(PlayerProgress& progress);

// The sound switch from "SoundOn" (1 on, 0 off) and the volumes from "MusicVolume" and
// "EffectsVolume" (percent; outside 0..100 logged and kept within). A store saved before
// these were kept has no such keys and starts with sound on at full volumes.
void loadSettings(PlayerSettings& settings);
// Writes the sound switch and both volumes and flushes.
void saveSettings(const PlayerSettings& settings);

// A won level n with this score: unlocks the next level if n was the newest, keeps the
// better score, writes both lists of `progress` and the unlocked level, flushes.
void recordWin(PlayerProgress& progress, int level, int score);
// A failed level n: the newest level's stars are reset in `progress`; nothing is written.
void recordFail(PlayerProgress& progress, int level);

} // namespace isles
