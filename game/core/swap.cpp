// Swapping the selected piece with a neighbour: the level's rules say what the swap
// does (model::classifySwap); the scene spends the move, animates the exchange (or the
// refusal) and starts the combination two specials set off once they have traded
// places.
#include "game/core/common_actions.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/objectives/target_kinds.h"
#include "platform/engine/actions.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr float kSpecialSwapDelay = 0.15f;

} // namespace

void GameScene::swap(int rowDelta, int columnDelta) {
    const std::optional<model::Pos> selected = boardTouch_.selected();
    if (!selected) {
        return;
    }
    const model::Pos from = *selected;
    const model::Pos to = model::at(from.row + rowDelta, from.column + columnDelta);
    const model::Board& board = level().board();
    const model::SwapKind kind = model::classifySwap(board, from, to);
    if (kind == model::SwapKind::Blocked) {
        return;
    }
    level().selectSwap(from, to);
    // The pieces are looked up when the action runs, from the two cells of this swap.
    pendingSwapAction = engine::CallFunc::create([level = level_] {
        CommonActions::animateSprite(pieceAt(level->swapTo.row, level->swapTo.column),
                                     pieceAt(level->swapFrom.row, level->swapFrom.column));
    });
    Candy* a = pieceAt(from.row, from.column);
    Candy* b = pieceAt(to.row, to.column);
    // An accepted move takes the tutorial down and counts one down on the moves board.
    auto acceptMove = [this] {
        takeDownTutorial();
        scoreBar_.spendMove();
    };

    switch (kind) {
    case model::SwapKind::Blocked:
    case model::SwapKind::BombOnItem:
        return;
    case model::SwapKind::ColourBomb:
        acceptMove();
        runSpecialSequence(engine::CallFunc::create([this] { colourBombCombination(); }));
        return;
    case model::SwapKind::TwoSpecials: {
        acceptMove();
        const bool withTL =
            a->specialType == isles::kSpecialTL || b->specialType == isles::kSpecialTL;
        engine::FiniteTimeAction* combination =
            withTL ? static_cast<engine::FiniteTimeAction*>(
                         engine::CallFunc::create([this] { tlCombination(); }))
                   : engine::CallFunc::create([this] { lineCombination(); });
        runSpecialSequence(combination);
        return;
    }
    case model::SwapKind::Match:
        level().beginMatchSwap();
        acceptMove();
        CommonActions::animateSprite(a, b);
        return;
    case model::SwapKind::NoMatch:
        playEffect("sound/no_match.ogg");
        CommonActions::reverseAnimate(a, b);
        return;
    }
}

bool GameScene::isMakeChain(int row0, int column0, int row1, int column1) {
    const model::Pos a = model::at(row0, column0);
    const model::Pos b = model::at(row1, column1);
    if (!model::swapMakesRun(level().board(), a, b)) {
        return false;
    }
    bombColor = model::swapRunColour(level().board(), a, b);
    return true;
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
    const int fromType = level().cell(level().swapFrom.row, level().swapFrom.column).special;
    const int toType = level().cell(level().swapTo.row, level().swapTo.column).special;
    if (fromType == isles::kSpecialTL && toType == isles::kSpecialTL) {
        level().combineTwoTL(events());
        allowGravity();
        return;
    }
    level().bookCombination(events());

    // A T/L bomb with a line eliminator: the 3 by 3 pieces around the selected cell
    // gather on it, then a row and a column clear through each of those cells.
    const int centreRow = level().swapTo.row;
    const int centreCol = level().swapTo.column;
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
        clears.push_back(engine::CallFunc::create([] { allowGravity(); }));
        gamePlayLayer->runAction(engine::Sequence::create(clears));
    };

    const engine::Vec2 centre = Utility::cellCentre(centreRow, centreCol);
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
        if ((r == centreRow && c == centreCol) || !Utility::hasPieceShown(r, c) ||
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
    allowGravity();
}
