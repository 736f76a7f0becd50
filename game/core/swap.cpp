// Swapping the selected piece with a neighbour: the refusals (blockers, locks, the
// reservoir, items against a colour bomb), the test whether the exchange makes a
// line, and the combinations two special pieces set off when swapped together.
#include "game/core/common_actions.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/objectives/target_kinds.h"
#include "menus/island_page_view.h"
#include "platform/engine/actions.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr float kSpecialSwapDelay = 0.15f;

bool isItem(int color) {
    return color >= 6 && color <= 8;
}
bool onBoard(int row, int column) {
    return row >= 0 && row < isles::kVisibleRows && column >= 0 && column < isles::kColumns;
}

Candy* pieceAt(int row, int column) {
    return GameScene::candy_List[row][column];
}

} // namespace

void GameScene::swap(int rowDelta, int columnDelta) {
    if (touchedRow == nullptr || touchedColumn == nullptr) {
        return;
    }
    const int r0 = *touchedRow;
    const int c0 = *touchedColumn;
    // A reservoir piece (or a selection that no longer stands on a drawn piece) never
    // swaps.
    if (r0 > 7 || !Utility::check_valid_RowColumn_Swap(r0, c0)) {
        return;
    }
    const int r1 = r0 + rowDelta;
    const int c1 = c0 + columnDelta;
    if (!Utility::check_valid_RowColumn_Swap(r1, c1)) {
        return;
    }
    if (stones[r0][c0] > 0 || stones[r1][c1] > 0) {
        return;
    }
    const Tiles* t0 = tile_Array[r0][c0];
    const Tiles* t1 = tile_Array[r1][c1];
    if ((t0 != nullptr && t0->kind < 0) || (t1 != nullptr && t1->kind < 0)) {
        return; // frozen or chained
    }

    swapToRow = r0;
    swapToCol = c0;
    swapFromRow = r1;
    swapFromCol = c1;
    level().swapTo = model::at(r0, c0);
    level().swapFrom = model::at(r1, c1);
    // The pieces are looked up when the action runs, from the two cells of this swap.
    pendingSwapAction = engine::CallFunc::create([] {
        CommonActions::animateSprite(pieceAt(swapToRow, swapToCol),
                                     pieceAt(swapFromRow, swapFromCol));
    });

    Candy* a = pieceAt(r0, c0);
    Candy* b = pieceAt(r1, c1);

    if (a->color == isles::kColorBomb || b->color == isles::kColorBomb) {
        const Candy* partner = a->color == isles::kColorBomb ? b : a;
        if (isItem(partner->color)) {
            return;
        }
        engine::FiniteTimeAction* combination =
            engine::CallFunc::create([this] { colourBombCombination(); });
        movesNbomb();
        runSpecialSequence(combination);
        return;
    }

    if (a->specialType != 0 && b->specialType != 0) {
        movesNbomb();
        const bool withTL =
            a->specialType == isles::kSpecialTL || b->specialType == isles::kSpecialTL;
        engine::FiniteTimeAction* combination =
            withTL ? static_cast<engine::FiniteTimeAction*>(
                         engine::CallFunc::create([this] { tlCombination(); }))
                   : engine::CallFunc::create([this] { lineCombination(); });
        runSpecialSequence(combination);
        return;
    }

    if (isMakeChain(r0, c0, r1, c1)) {
        swapMade = true;
        movesNbomb();
        CommonActions::animateSprite(a, b);
        return;
    }
    if (IslandPageView::soundVolume) {
        playEffect("sound/no_match.ogg");
    }
    CommonActions::reverseAnimate(a, b);
}

bool GameScene::isMakeChain(int row0, int column0, int row1, int column1) {
    if (!onBoard(row0, column0) || !onBoard(row1, column1)) {
        return false;
    }
    Candy* first = pieceAt(row0, column0);
    Candy* second = pieceAt(row1, column1);
    std::swap(first->color, second->color);

    auto colourAt = [](int r, int c) { return pieceAt(r, c)->color; };
    bool result = false;
    for (int i = 0; i < isles::kVisibleRows; ++i) {
        if (Utility::has_ChainatColumnRow(i, 0, colourAt(i, 0))) {
            bombColor = colourAt(i, 0);
            result = true;
            continue;
        }
        // After the lowest row with a line only column 0 of the higher rows is looked at.
        if (result) {
            continue;
        }
        for (int j = 1; j < isles::kColumns; ++j) {
            if (Utility::has_ChainatColumnRow(i, j, colourAt(i, j))) {
                bombColor = colourAt(i, j);
                result = true;
                break;
            }
        }
    }

    std::swap(first->color, second->color);
    return result;
}

void GameScene::runSpecialSequence(engine::FiniteTimeAction* combination) {
    if (gamePlayLayer == nullptr || !pendingSwapAction || combination == nullptr) {
        return;
    }
    // The pieces trade places first; the combination fires when their move has ended.
    gamePlayLayer->runAction(engine::Sequence::create(
        {pendingSwapAction.get(), engine::DelayTime::create(kSpecialSwapDelay), combination}));
}

void GameScene::colourBombCombination() {
    level().combineColourBomb(events());
}

void GameScene::tlCombination() {
    const int fromType = pieceAt(swapFromRow, swapFromCol)->specialType;
    const int toType = pieceAt(swapToRow, swapToCol)->specialType;
    if (fromType == isles::kSpecialTL && toType == isles::kSpecialTL) {
        level().combineTwoTL(events());
        Utility::fill_Matrix = true;
        return;
    }
    level().bookCombination(events());

    // A T/L bomb with a line eliminator: the 3 by 3 pieces around the selected cell
    // gather on it, then a row and a column clear through each of those cells.
    const int centreRow = swapToRow;
    const int centreCol = swapToCol;
    const std::vector<model::Pos> square = level().tlLineSquare();

    // The clears run once, on the gameplay layer, when the first gathering piece has
    // arrived: the pieces themselves are cleared by the first row, so a list run on
    // them would stop half-way, and every later arrival would clear again.
    auto fired = std::make_shared<bool>(false);
    auto fireClears = [this, square, fired] {
        if (*fired || gamePlayLayer == nullptr) {
            return;
        }
        *fired = true;
        std::vector<engine::FiniteTimeAction*> clears;
        for (const model::Pos p : square) {
            clears.push_back(engine::CallFunc::create([this, p] {
                level().clearRow(p, events());
                level().clearColumn(p, events());
            }));
        }
        clears.push_back(engine::CallFunc::create([] { Utility::fill_Matrix = true; }));
        gamePlayLayer->runAction(engine::Sequence::create(clears));
    };

    const engine::Vec2 centre = Utility::get_X_and_Y(centreRow, centreCol);
    if (MySprite* bombSprite = pieceAt(centreRow, centreCol)->sprite.get()) {
        bombSprite->setLocalZOrder(200);
        bombSprite->runAction(engine::ScaleTo::create(0.9f, 2.0f));
    }
    int gathering = 0;
    for (const model::Pos p : square) {
        const int r = p.row;
        const int c = p.column;
        // A stone has a picture too, but the clears only wear it down: gathered into the
        // bomb it would stay drawn, shrunk, on the wrong cell.
        if ((r == centreRow && c == centreCol) || !Utility::check_valid_RowColumn_Swap(r, c) ||
            model::isItem(pieceAt(r, c)->color) || stones[r][c] > 0) {
            continue;
        }
        pieceAt(r, c)->sprite->runAction(
            engine::Sequence::create({engine::Spawn::create({engine::MoveTo::create(0.8f, centre),
                                                             engine::ScaleTo::create(0.65f, 0.3f)}),
                                      engine::CallFunc::create(fireClears)}));
        ++gathering;
    }
    if (gathering == 0 && gamePlayLayer != nullptr) {
        // Nothing to gather (only items around): the clears still come, on time.
        gamePlayLayer->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.8f), engine::CallFunc::create(fireClears)}));
    }
}

void GameScene::lineCombination() {
    level().combineTwoLines(events());
    Utility::fill_Matrix = true;
}
