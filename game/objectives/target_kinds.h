// The target vocabulary (kinds 1 to 22 and what books them) and the names the top
// boards, counters and score labels share: node names, the score font, icon frames.
#pragma once

#include "game/level/targets.h"

#include <string>
#include <string_view>

namespace isles {

// The target kinds are the level model's (game/level/targets.h).
using model::isItemKind;
using model::kTargetBombBomb;
using model::kTargetBombLine;
using model::kTargetBombTL;
using model::kTargetCollectMarker;
using model::kTargetColourBomb;
using model::kTargetColumnEliminator;
using model::kTargetFirstColour;
using model::kTargetFirstItem;
using model::kTargetFrozenFreed;
using model::kTargetLastColour;
using model::kTargetLastItem;
using model::kTargetLastUnderIce;
using model::kTargetLineLine;
using model::kTargetRowEliminator;
using model::kTargetStone;
using model::kTargetTLBomb;
using model::kTargetTLLine;
using model::kTargetTLTL;

inline constexpr const char* kTargetBoardName = "targetBoard";
inline constexpr const char* kScoreBoardName = "scoreBoard";
inline constexpr const char* kIntroBackdropName = "backScreen";
// The intro's panel, taken off (and its picture freed) once the intro has slid away.
inline constexpr const char* kIntroPanelName = "introPanel";
inline constexpr std::string_view kScoreFont = "res/assets/score.fnt";
inline constexpr std::string_view kCollectSound = "sound/objectcollect.ogg";

// "target_%d.png": the icon frame of a kind (also the frame of a level item piece).
inline std::string targetIconFrame(int kind) {
    return "target_" + std::to_string(kind) + ".png";
}

} // namespace isles
