// Selecting a piece by touching it: every piece sprite listens for touches without
// swallowing them (the gameplay root still gets each one), and the first piece under
// the finger becomes the selection, drawn brightened until the finger moves or lifts.
#include "game/core/effect_preload.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "platform/engine/director.h"

MySprite::~MySprite() {
    // The selection points into a live sprite; never leave it pointing into a freed one.
    if (GameScene::touchedRow == &boardRow || GameScene::touchedColumn == &boardColumn) {
        GameScene::touchedRow = nullptr;
        GameScene::touchedColumn = nullptr;
    }
}

void MySprite::registerTouchHandlers() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onPieceTouchBegan(t, e);
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onPieceTouchMovedOrEnded(t, e);
    };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onPieceTouchMovedOrEnded(t, e);
    };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onPieceTouchMovedOrEnded(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}

bool MySprite::onPieceTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Out of moves: take the touch so nothing gets selected.
    if (GameScene::movesLeft() <= 0) {
        return true;
    }
    const engine::Vec2 where = getParent() != nullptr
                                   ? getParent()->convertToNodeSpace(touch->getLocation())
                                   : touch->getLocation();
    if (!getBoundingBox().containsPoint(where)) {
        return false;
    }
    isles::beginLevelPlay();
    if (GameScene::touchedRow != nullptr || GameScene::touchedColumn != nullptr) {
        return true;
    }
    GameScene::touchedRow = &boardRow;
    GameScene::touchedColumn = &boardColumn;
    setBlendFunc(engine::BlendFunc::additive());
    return true;
}

void MySprite::onPieceTouchMovedOrEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    setBlendFunc(engine::BlendFunc::normal());
}
