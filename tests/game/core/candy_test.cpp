// The piece record: which records get a sprite, where it stands and what it shows, and
// when two records count as the same piece.
#include "board_fixture.h"

namespace boardtest {
namespace {

using CandyTest = BoardTest;

// Each case builds a record with its own colour on the same cell, row 3 and column 4. Row, column
// and colour must be kept as given even when the colour is out of range; only the sprite depends
// on it.
TEST_F(CandyTest, OnlyTheFiveColoursGetASpriteOnTheirCellsCentre) {
    ASSERT_NE(startBoard(sim::LevelSpec()), nullptr);
    struct Case {
        int colour;
        bool sprite;
    };
    // Both ends and the middle of 1..5 get a sprite; 0 and -1 below the range and 7 above it get
    // none.
    const Case cases[] = {{0, false}, {1, true}, {3, true}, {5, true}, {-1, false}, {7, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.colour);
        engine::RefPtr<Candy> piece(new Candy(k.colour, 3, 4));
        piece->release(); // the RefPtr holds the one reference
        EXPECT_EQ(piece->row, 3);
        EXPECT_EQ(piece->column, 4);
        EXPECT_EQ(piece->color, k.colour);
        EXPECT_EQ(piece->specialType, 0);
        EXPECT_TRUE(piece->fallActions.empty());
        EXPECT_FALSE(piece->collectMarker);
        // An assertion rather than an expectation, since the checks below dereference the sprite.
        ASSERT_EQ(static_cast<bool>(piece->sprite), k.sprite);
        if (k.sprite) {
            EXPECT_EQ(frameOf(piece->sprite.get()), "simple" + std::to_string(k.colour) + ".png");
            EXPECT_EQ(piece->sprite->getTag(), k.colour);
            EXPECT_EQ(piece->sprite->boardRow, 3);
            EXPECT_EQ(piece->sprite->boardColumn, 4);
            EXPECT_TRUE(near(piece->sprite->getPosition(), centre(3, 4)));
            EXPECT_EQ(piece->plainFrameName(), frameOf(piece->sprite.get()));
        }
    }
}

TEST_F(CandyTest, SamePieceMeansSameColourAndCell) {
    ASSERT_NE(startBoard(sim::LevelSpec()), nullptr);
    Candy* a = at(2, 3);
    Candy* b = at(2, 4);
    EXPECT_TRUE(a->isSamePiece(*a));
    EXPECT_FALSE(a->isSamePiece(*b));
    // With the colours made equal, only the column differs, so the cell alone must tell the two
    // apart.
    b->color = a->color;
    EXPECT_FALSE(a->isSamePiece(*b)) << "different cells, same colour";
    engine::RefPtr<Candy> copy(new Candy(a->color, 2, 3));
    copy->release();
    EXPECT_TRUE(a->isSamePiece(*copy));
    // Steps to another colour within 1..5: 2 becomes 3 and 5 wraps to 1, so it can't equal the old
    // one.
    copy->color = a->color % 5 + 1;
    EXPECT_FALSE(a->isSamePiece(*copy));
}

} // namespace
} // namespace boardtest
