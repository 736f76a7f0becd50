// Hand-made boards for the special-piece tests: a level whose visible cells are painted
// from four colours without any run, so the one colour a test plays with appears only
// where the test puts it, and helpers to look at cells and run the clock.
#pragma once

#include "tests/game/match/clearing_board_fixture.h"

#include "game/core/my_sprite.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace specialstest {

// Rows top (7) first. Each row alternates two of the four colours and neighbouring rows
// shift by one, so no three equal colours meet in a row or a column.
inline std::vector<std::string> backgroundWithout(int missing) {
    std::vector<char> colours;
    for (int c = 1; c <= 5; ++c) {
        if (c != missing) {
            colours.push_back(static_cast<char>('0' + c));
        }
    }
    std::vector<std::string> rows;
    for (int r = 7; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 8; ++c) {
            line += colours[static_cast<std::size_t>((r + 2 * c) % 4)];
        }
        rows.push_back(line);
    }
    return rows;
}

inline bool isEmpty(int r, int c) {
    const Candy* p = GameScene::pieceAt(r, c);
    return p->color == -1 && !p->sprite;
}

inline std::string frameAt(int r, int c) {
    const Candy* p = GameScene::pieceAt(r, c);
    return p->sprite ? p->sprite->getSpriteFrameName() : std::string("<no sprite>");
}

// Every visible cell for which `cleared(r, c)` holds is empty, every other one still holds
// a piece with a sprite; failures name the cell.
inline void expectClearedExactly(const std::function<bool(int, int)>& cleared) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (cleared(r, c)) {
                EXPECT_TRUE(isEmpty(r, c)) << "cell " << r << "," << c << " should be cleared";
            } else {
                EXPECT_TRUE(GameScene::pieceAt(r, c)->sprite)
                    << "cell " << r << "," << c << " should still hold its piece";
            }
        }
    }
}

class SpecialsTest : public matchtest::BoardTest {
protected:
    // Repaints the visible board without `missing`, then applies `cells` (r, c, colour,
    // special) on top.
    struct Cell {
        int r, c, colour, special;
    };
    void paint(int missing, const std::vector<Cell>& cells = {}) {
        harness.setColors(backgroundWithout(missing));
        for (const Cell& cell : cells) {
            ASSERT_TRUE(harness.setPiece(cell.r, cell.c, cell.colour, cell.special))
                << "cell " << cell.r << "," << cell.c;
        }
        harness.takeEvents();
    }

    // Runs frames until `done` holds; false after `seconds`.
    bool stepUntil(const std::function<bool()>& done, double seconds = 3.0) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            harness.step();
        }
        return done();
    }

    int soundsHeard(const std::string& file) {
        int n = 0;
        for (const std::string& e : harness.events()) {
            n += e == "sound " + file ? 1 : 0;
        }
        return n;
    }
};

} // namespace specialstest
