// Two rows that set the music's and the effects' volumes: the name, a minus button, a
// bar showing the volume and a plus button. A press moves the volume a tenth, is heard
// at once and is kept in the store.
#pragma once

#include "game/core/player_state.h"
#include "platform/base/types.h"

namespace engine {
class Node;
}

namespace isles {

inline constexpr const char* kMusicRowName = "musicVolume";
inline constexpr const char* kEffectsRowName = "effectsVolume";
// Each row's children: the two buttons and the bar.
inline constexpr const char* kVolumeDownName = "down";
inline constexpr const char* kVolumeUpName = "up";
inline constexpr const char* kVolumeBarName = "bar";
inline constexpr int kVolumeStep = 10;

// Adds both rows to `parent`: the music's centred on `at`, the effects' under it, their
// names in `ink` (white suits a dark shade). `settings` must outlive `parent`.
void addVolumeRows(engine::Node* parent, engine::Vec2 at, PlayerSettings& settings,
                   engine::Color4B ink = engine::Color4B{255, 255, 255, 255});

} // namespace isles
