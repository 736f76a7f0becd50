// What a level asks for: the 22 target kinds (entry k - 1 of a level's counts asks for k
// things) and which special pair books which combination.
#pragma once

#include "game/level/pieces.h"

namespace model {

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

inline constexpr int kTargetKinds = 22;
inline constexpr int kTargetSlots = 3; // a level asks for at most three kinds

constexpr bool isItemKind(int kind) {
    return kind >= kTargetFirstItem && kind <= kTargetLastItem;
}

// The target a cleared special books (9..12 for row, column, T/L, colour bomb).
constexpr int specialTarget(int specialCode) {
    return kTargetRowEliminator - code(Special::Row) + specialCode;
}

// The combination target (17..22) that swapping two pieces with these specials books, or
// 0 when the pair is no combination (a plain piece on either side).
constexpr int comboTarget(int specialA, int specialB) {
    if (!isSpecial(specialA) || !isSpecial(specialB)) {
        return 0;
    }
    const int bombs =
        (specialA == code(Special::ColourBomb)) + (specialB == code(Special::ColourBomb));
    const int shapes = (specialA == code(Special::TL)) + (specialB == code(Special::TL));
    if (bombs == 2) {
        return kTargetBombBomb;
    }
    if (bombs == 1) {
        return shapes == 1 ? kTargetBombTL : kTargetBombLine;
    }
    if (shapes == 2) {
        return kTargetTLTL;
    }
    return shapes == 1 ? kTargetTLLine : kTargetLineLine;
}

} // namespace model
