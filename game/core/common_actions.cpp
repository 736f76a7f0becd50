// The exchange animations of a swap. Both hold all input off while the pieces move;
// the accepted one also trades the two records' cells in the model at once.
#include "game/core/common_actions.h"
#include "game/core/candy.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "platform/engine/actions.h"

#include <utility>

namespace {

constexpr float kExchangeTime = 0.15f;

engine::FiniteTimeAction* inputOff() {
    return engine::CallFunc::create([] { GameScene::setInputEnabled(false); });
}

// The end of an exchange: input back, the selection and the gesture's swap lock gone.
engine::FiniteTimeAction* inputOnAndGestureOver() {
    return engine::CallFunc::create([] {
        GameScene::setInputEnabled(true);
        GameScene::endGesture();
    });
}

engine::Vec2 centreOf(const MySprite* sprite) {
    return Utility::cellCentre(sprite->boardRow, sprite->boardColumn);
}

} // namespace

void CommonActions::animateSprite(Candy* a, Candy* b) {
    if (a == nullptr || b == nullptr || a == b || !a->sprite || !b->sprite) {
        return;
    }
    MySprite* spriteA = a->sprite.get();
    MySprite* spriteB = b->sprite.get();
    const engine::Vec2 toB = centreOf(spriteB);
    const engine::Vec2 toA = centreOf(spriteA);
    spriteA->runAction(engine::Sequence::create(
        {inputOff(), engine::MoveTo::create(kExchangeTime, toB), inputOnAndGestureOver()}));
    spriteB->runAction(engine::Sequence::create(
        {inputOff(), engine::MoveTo::create(kExchangeTime, toA), inputOnAndGestureOver()}));

    // The model does not wait for the animation: the two cells trade their pieces now
    // (each record stays the view of its own cell).
    if (model::Level* level = a->level(); level != nullptr && level == b->level()) {
        level->exchange(model::at(a->row, a->column), model::at(b->row, b->column));
    } else {
        std::swap(a->color, b->color);
        std::swap(a->specialType, b->specialType);
    }
    std::swap(a->sprite, b->sprite);
    std::swap(a->collectMarker, b->collectMarker);
    std::swap(a->fallActions, b->fallActions);
    spriteA->boardRow = b->row;
    spriteA->boardColumn = b->column;
    spriteB->boardRow = a->row;
    spriteB->boardColumn = a->column;
    // A selected piece goes with its picture.
    if (GameScene* scene = GameScene::current; scene != nullptr && a->belongsTo(scene->level())) {
        scene->boardTouch().piecesExchanged(model::at(a->row, a->column),
                                            model::at(b->row, b->column));
    }
}

void CommonActions::reverseAnimate(Candy* a, Candy* b) {
    if (a == nullptr || b == nullptr || a == b || !a->sprite || !b->sprite) {
        return;
    }
    MySprite* spriteA = a->sprite.get();
    MySprite* spriteB = b->sprite.get();
    const engine::Vec2 offset = centreOf(spriteB) - centreOf(spriteA);
    auto thereAndBack = [](const engine::Vec2& by) {
        engine::MoveBy* there = engine::MoveBy::create(kExchangeTime, by);
        return engine::Sequence::create(
            {inputOff(), there, there->reverse(), inputOnAndGestureOver()});
    };
    spriteA->runAction(thereAndBack(offset));
    spriteB->runAction(thereAndBack(-offset));
}
