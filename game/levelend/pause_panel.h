// The pause button on the level and the panel it opens: resume, restart the level
// afresh, sound on or off, back to level selection, the music's and effects' volumes. The level
// stands still under the panel (the director is paused); the back key keeps its own way out.
#pragma once

class GameScene;

namespace isles {

inline constexpr const char* kPauseButtonName = "pause";
inline constexpr const char* kPausePanelName = "pausePanel";

// Puts the pause button on the level's panels layer, right of the progress bar.
void addPauseButton(GameScene& scene);
// Opens the panel over the level (nothing when it is open already).
void openPausePanel(GameScene& scene);

} // namespace isles
