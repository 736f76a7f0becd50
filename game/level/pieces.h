// The words of the board: its size, what a cell's colour, special, cell code and
// blocker code hold, and the named tests on them that every rule and view asks
// instead of comparing numbers. The codes are the ones level files and saved scripts use.
#pragma once

#include <cstdint>

namespace model {

inline constexpr int kRows = 16; // 0..7 the visible board, 8..15 the reservoir
inline constexpr int kVisibleRows = 8;
inline constexpr int kColumns = 8;

// --- colour codes: what stands on a cell ---------------------------------------------
inline constexpr int kStone = -2;  // the cell is taken by a stone
inline constexpr int kEmpty = -1;  // cleared, waiting for a piece to fall in
inline constexpr int kNoPiece = 0; // nothing ever stands here (a gap, or not dealt yet)
inline constexpr int kFirstColour = 1;
inline constexpr int kLastColour = 5;
inline constexpr int kFirstItem = 6; // level items, brought down to the bottom row
inline constexpr int kLastItem = 8;
inline constexpr int kColourBomb = 12;

constexpr bool isPlainColour(int colour) {
    return colour >= kFirstColour && colour <= kLastColour;
}
constexpr bool isItem(int colour) {
    return colour >= kFirstItem && colour <= kLastItem;
}
constexpr bool isColourBomb(int colour) {
    return colour == kColourBomb;
}
// Anything a player can see as a piece: a colour, an item or a colour bomb.
constexpr bool isPiece(int colour) {
    return colour >= kFirstColour;
}

// --- specials ------------------------------------------------------------------------
enum class Special : std::uint8_t { None = 0, Row = 1, Column = 2, TL = 3, ColourBomb = 4 };

constexpr int code(Special s) {
    return static_cast<int>(s);
}
// A special code from a level, a script or a saved board: 1..4, anything else none.
constexpr Special specialFromCode(int c) {
    return c >= 1 && c <= 4 ? static_cast<Special>(c) : Special::None;
}
constexpr bool isSpecial(int specialCode) {
    return specialCode >= code(Special::Row) && specialCode <= code(Special::ColourBomb);
}
constexpr bool isLineSpecial(int specialCode) {
    return specialCode == code(Special::Row) || specialCode == code(Special::Column);
}

// --- cell codes: the ground under the piece ----------------------------------------
// 0 a gap, 1 plain, 2..5 ice under the piece (code - 1 layers), -1 the piece is frozen,
// -2 it is chained, -3 and lower layers over the piece (each hit takes one off).
inline constexpr int kGap = 0;
inline constexpr int kPlainCell = 1;
inline constexpr int kFrozen = -1;
inline constexpr int kChained = -2;

constexpr bool isGap(int kind) {
    return kind == kGap;
}
constexpr bool isCell(int kind) {
    return kind != kGap;
}
// Frozen, chained or layered over: the piece cannot be swapped.
constexpr bool isLocked(int kind) {
    return kind < 0;
}
constexpr bool hasIceUnder(int kind) {
    return kind >= 2;
}
constexpr bool hasLayersOver(int kind) {
    return kind <= -3;
}

// --- blocker codes of the visible board -----------------------------------------------
inline constexpr int kCollectBadge = 30; // 1..29: a stone with that many hits left

constexpr bool isStoneCode(int blocker) {
    return blocker >= 1 && blocker < kCollectBadge;
}

} // namespace model
