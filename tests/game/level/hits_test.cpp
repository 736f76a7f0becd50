// The hit model on hand-set cells: what one hit does to each kind of ground and
// blocker, and the events it reports in order.
#include "game/level/hits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using model::HitStep;

// A visible board of plain cells of colour 1, the reservoir empty.
model::Board plainBoard() {
    model::Board b;
    for (int r = 0; r < model::kRows; ++r) {
        for (auto& cell : b[r]) {
            // The values in order are colour, special, cell code, blocker code, drawn and badge.
            // Reservoir cells are empty and not drawn, so a test that hits one has to fill it
            // first.
            cell = r < model::kVisibleRows
                       ? model::Cell{1, 0, model::kPlainCell, 0, true, false}
                       : model::Cell{model::kEmpty, 0, model::kPlainCell, 0, false, false};
        }
    }
    return b;
}

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a step is added.
std::string name(HitStep s) {
    switch (s) {
    case HitStep::ChainBroken:
        return "chain";
    case HitStep::FrozenFreed:
        return "frozen";
    case HitStep::LayerWorn:
        return "layer";
    case HitStep::IceWorn:
        return "ice";
    case HitStep::LastIceGone:
        return "last-ice";
    case HitStep::Cleared:
        return "cleared";
    case HitStep::StoneWorn:
        return "stone-worn";
    case HitStep::StoneBroken:
        return "stone-broken";
    }
    return "?";
}

// "step@row,column" for every event of the hit.
std::vector<std::string> steps(const model::HitResult& hit) {
    // The order of the events is kept, so comparing the lists checks the sequence as well as the
    // content.
    std::vector<std::string> out;
    for (const model::HitEvent& e : hit) {
        out.push_back(name(e.step) + "@" + std::to_string(e.at.row) + "," +
                      std::to_string(e.at.column));
    }
    return out;
}

// One row of the table: the state of (3, 3) before the hit, the events expected in order, and its
// state afterwards. A piece that survives keeps colour 1 from the plain board.
struct HitCase {
    const char* what;
    int kind;  // cell code of (3, 3)
    int stone; // blocker code of (3, 3)
    std::vector<std::string> events;
    int kindAfter;
    int colourAfter;
    int stoneAfter;
};

TEST(HitModel, OneHitOnEachGround) {
    // Ice wears and the piece on it clears in the same hit, with last-ice reported when the code
    // drops from 2 to 1. A chain, frost or covering layer takes the whole hit instead, so the
    // piece beneath stays.
    const std::vector<HitCase> cases = {
        {"plain piece", 1, 0, {"cleared@3,3"}, 1, model::kEmpty, 0},
        {"one ice layer", 2, 0, {"ice@3,3", "last-ice@3,3", "cleared@3,3"}, 1, model::kEmpty, 0},
        {"three ice layers", 4, 0, {"ice@3,3", "cleared@3,3"}, 3, model::kEmpty, 0},
        {"chained", model::kChained, 0, {"chain@3,3"}, 1, 1, 0},
        {"frozen", model::kFrozen, 0, {"frozen@3,3"}, 1, 1, 0},
        {"two layers over", -4, 0, {"layer@3,3"}, -3, 1, 0},
        {"last layer over", -3, 0, {"layer@3,3"}, -2, 1, 0},
        {"stone of two", 1, 2, {"stone-worn@3,3"}, 1, model::kStone, 1},
        {"stone of one", 1, 1, {"stone-broken@3,3"}, 1, model::kEmpty, 0},
        {"gap", 0, 0, {}, 0, 1, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        model::Board b = plainBoard();
        b[3][3].kind = c.kind;
        b[3][3].stone = c.stone;
        // A stone is marked twice, by its colour and by its count of hits left; the table gives
        // just the count.
        if (c.stone > 0) {
            b[3][3].color = model::kStone;
        }
        const model::HitResult hit = model::hitCell(b, model::at(3, 3));
        // Even the gap reports a landed hit, so landed does not mean that anything changed.
        EXPECT_TRUE(hit.landed);
        EXPECT_EQ(steps(hit), c.events);
        EXPECT_EQ(b[3][3].kind, c.kindAfter);
        EXPECT_EQ(b[3][3].color, c.colourAfter);
        EXPECT_EQ(b[3][3].stone, c.stoneAfter);
    }
}

TEST(HitModel, StonesBesideWearRightLeftAboveBelow) {
    model::Board b = plainBoard();
    // The first element names the tuple type, and the bare braces after it take the same type.
    for (auto [r, c, hits] : {std::tuple{3, 4, 2}, {3, 2, 1}, {4, 3, 1}, {2, 3, 3}, {5, 3, 1}}) {
        b[r][c].color = model::kStone;
        b[r][c].stone = hits;
    }
    const model::HitResult hit = model::hitCell(b, model::at(3, 3));
    // The cell's own event comes first, then its neighbours in a fixed order, whatever order they
    // were set up in. Stones of 2 and 3 wear to 1 and 2, while those of 1 break.
    EXPECT_EQ(steps(hit),
              (std::vector<std::string>{"cleared@3,3", "stone-worn@3,4", "stone-broken@3,2",
                                        "stone-broken@4,3", "stone-worn@2,3"}));
    EXPECT_EQ(b[5][3].stone, 1) << "two cells away is not beside";
    EXPECT_EQ(b[3][2].color, model::kEmpty);
}

TEST(HitModel, WhatTakesNoHit) {
    model::Board b = plainBoard();
    // This stone of one is the witness: a hit that lands at (3, 3) breaks it. It must survive the
    // first half to be broken in the second.
    b[3][4] = {model::kStone, 0, 1, 1, true, false};

    b[3][3].drawn = false; // no piece on the board: nothing happens, not even beside
    EXPECT_FALSE(model::hitCell(b, model::at(3, 3)).landed);
    EXPECT_EQ(b[3][4].stone, 1);

    b[3][3] = {7, 0, 1, 0, true, false}; // a level item is collected, never cleared
    const model::HitResult item = model::hitCell(b, model::at(3, 3));
    EXPECT_TRUE(item.landed);
    EXPECT_EQ(steps(item), (std::vector<std::string>{"stone-broken@3,4"}));
    EXPECT_EQ(b[3][3].color, 7);
}

TEST(HitModel, AClearedPieceSaysWhatItWas) {
    model::Board b = plainBoard();
    b[2][5] = {model::kColourBomb, model::code(model::Special::ColourBomb), 2, 0, true, true};
    const model::HitResult hit = model::hitCell(b, model::at(2, 5));
    // Cell code 2 yields ice, last-ice and cleared, so the cleared event is at index 2; the
    // assertion guards that index.
    ASSERT_EQ(hit.count, 3);
    const model::HitEvent& cleared = hit.events[2];
    EXPECT_EQ(cleared.step, HitStep::Cleared);
    EXPECT_EQ(cleared.colour, model::kColourBomb);
    EXPECT_EQ(cleared.special, model::code(model::Special::ColourBomb));
    EXPECT_EQ(cleared.kind, 2) << "the cell code before the hit";
    EXPECT_TRUE(cleared.badge);
    // The hit wipes badge and special from the cell, so the event is the one place left to read
    // them.
    EXPECT_FALSE(b[2][5].badge);
    EXPECT_EQ(b[2][5].special, 0);
}

TEST(HitModel, ReservoirCellsHaveNoStones) {
    model::Board b = plainBoard();
    // Drawn is set so that the hit lands. The colour is an ordinary 3, and the piece clears at
    // once where a blocker code of 4 on a visible stone would just wear.
    b[9][2] = {3, 0, 1, 4, true, false}; // a stray blocker code in the reservoir
    const model::HitResult hit = model::hitCell(b, model::at(9, 2));
    EXPECT_EQ(steps(hit), (std::vector<std::string>{"cleared@9,2"}));
}

} // namespace
