// The numbers and names the whole gameplay shares: board geometry, the tick, the
// action tags with a meaning, and the frame-name and folder texts every gameplay file
// builds its asset names from.
#pragma once

#include "game/level/pieces.h"

#include <string_view>

namespace isles {

inline constexpr int kRows = model::kRows; // 0..7 the visible board, 8..15 the reservoir
inline constexpr int kVisibleRows = model::kVisibleRows;
inline constexpr int kColumns = model::kColumns;
inline constexpr float kCellSize = 68.0f;   // a cell is 68 by 68 points
inline constexpr float kBoardSize = 544.0f; // eight cells
inline constexpr float kTickInterval = 0.02f;
inline constexpr int kIdleTicksForCheck = 80; // 1.6 s of still board
inline constexpr int kLevelCount = 192;
inline constexpr int kTargetKinds = 22;
inline constexpr int kTargetSlots = 3;

// Action tags with a meaning.
inline constexpr int kTagHintFirst = 100;     // rocking of the first hinted piece
inline constexpr int kTagHintSecond = 200;    // rocking of the second hinted piece
inline constexpr int kTagTargetFlight = 2000; // a collected icon flying to its counter
inline constexpr int kTagItemArrowBob = 3000; // the endless bob of the item arrows
// The gameplay layer's wait before a hint rocks or the board is dealt anew: the one
// pending step of the layer that a touch cancels.
inline constexpr int kTagIdleWait = 300;
// The gameplay layer's wait before the move bonus fires its next special.
inline constexpr int kTagBonusFiring = 400;

// Piece codes (Candy::color).
inline constexpr int kColorStone = model::kStone;
inline constexpr int kColorEmpty = model::kEmpty;
inline constexpr int kColorNone = model::kNoPiece;
inline constexpr int kColorBomb = model::kColourBomb;

// Special kinds (Candy::specialType).
inline constexpr int kSpecialRow = model::code(model::Special::Row);
inline constexpr int kSpecialColumn = model::code(model::Special::Column);
inline constexpr int kSpecialTL = model::code(model::Special::TL);
inline constexpr int kSpecialColorBomb = model::code(model::Special::ColourBomb);

// Frame-name and folder texts.
inline constexpr std::string_view kSimplePrefix = "simple";
inline constexpr std::string_view kRowPrefix = "row";
inline constexpr std::string_view kColumnPrefix = "column";
inline constexpr std::string_view kTLPrefix = "tandl_";
inline constexpr std::string_view kColorBombPrefix = "";
inline constexpr std::string_view kLevelFolder = "Level/";
inline constexpr std::string_view kParticleFolder = "res/particle/";
inline constexpr std::string_view kEffectSpriteFolder = "res/sprite/";
inline constexpr std::string_view kHelpBackgroundPrefix = "bgs";

} // namespace isles
