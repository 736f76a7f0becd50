// The target vocabulary (kinds 1 to 22 and what books them) and the names the top
// boards, counters and score labels share: node names, the score font, icon frames.
#pragma once

#include <string>
#include <string_view>

namespace isles {

// Target kinds: entry k - 1 of the level's 22 counts asks for k things.
inline constexpr int kTargetFirstColour = 1; // 1..5: pieces of that colour cleared
inline constexpr int kTargetLastColour = 5;
inline constexpr int kTargetFirstItem = 6; // 6..8: level items brought to row 0
inline constexpr int kTargetLastItem = 8;
inline constexpr int kTargetRowEliminator = 9;
inline constexpr int kTargetColumnEliminator = 10;
inline constexpr int kTargetTLBomb = 11;
inline constexpr int kTargetColourBomb = 12; // booked twice per cleared colour bomb
inline constexpr int kTargetCollectMarker = 13;
inline constexpr int kTargetStone = 14;
inline constexpr int kTargetFrozenFreed = 15;
inline constexpr int kTargetLastUnderIce = 16;
inline constexpr int kTargetLineLine = 17; // two line eliminators swapped
inline constexpr int kTargetTLLine = 18;   // T/L bomb with a line eliminator
inline constexpr int kTargetBombLine = 19; // colour bomb with a line eliminator
inline constexpr int kTargetTLTL = 20;     // two T/L bombs
inline constexpr int kTargetBombTL = 21;   // colour bomb with a T/L bomb
inline constexpr int kTargetBombBomb = 22; // two colour bombs

constexpr bool isItemKind(int kind) {
    return kind >= kTargetFirstItem && kind <= kTargetLastItem;
}

inline constexpr const char* kTargetBoardName = "targetBoard";
inline constexpr const char* kScoreBoardName = "scoreBoard";
inline constexpr const char* kIntroBackdropName = "backScreen";
// The intro's panel, taken off (and its picture freed) once the intro has slid away.
inline constexpr const char* kIntroPanelName = "introPanel";
inline constexpr std::string_view kScoreFont = "res/assests/score.fnt";
inline constexpr std::string_view kCollectSound = "sound/objectcollect.ogg";

// "target_%d.png": the icon frame of a kind (also the frame of a level item piece).
inline std::string targetIconFrame(int kind) {
    return "target_" + std::to_string(kind) + ".png";
}

} // namespace isles
