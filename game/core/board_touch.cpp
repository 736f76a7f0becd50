// The board's one touch listener. A finger going down is tested against the piece
// pictures from the top one drawn down, each by its own bounds (a piece drawn off its
// cell, falling, rocking or gathering, is found where it is drawn), and every piece under
// it holds that touch until it moves or lifts. The gameplay root, asked after this
// listener, still gets each touch.
#include "game/core/board_touch.h"

#include "game/core/candy.h"
#include "game/core/effect_preload.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "platform/engine/director.h"
#include "platform/engine/node.h"

#include <algorithm>
#include <cstdlib>

BoardTouch::~BoardTouch() {
    // The listener calls back into this object: it goes with it.
    if (!listener_) {
        return;
    }
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

void BoardTouch::listenOn(engine::Node* layer) {
    if (layer == nullptr || listener_) {
        return;
    }
    layer_ = layer;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onBegan(*t); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
        onMovedOrLifted(*t, false);
    };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        onMovedOrLifted(*t, true);
    };
    listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
        onMovedOrLifted(*t, true);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), layer);
}

bool BoardTouch::onBegan(const engine::Touch& touch) {
    // A touch that starts again under an id still held holds nothing from before.
    std::erase_if(claims_, [&](const Claim& c) { return c.touchId == touch.getId(); });
    // Out of moves: every piece takes the touch, so nothing gets selected.
    const bool outOfMoves = GameScene::movesLeft() <= 0;
    const engine::Vec2 where = layer_->convertToNodeSpace(touch.getLocation());
    // Nothing below changes the layer's children: its drawing order is read in place.
    const std::vector<engine::Node*>& drawn = layer_->drawOrder();
    bool claimed = false;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        auto* piece = dynamic_cast<MySprite*>(*it);
        if (piece == nullptr || !piece->isRunning()) {
            continue;
        }
        if (!outOfMoves) {
            if (!piece->getBoundingBox().containsPoint(where)) {
                continue;
            }
            isles::beginLevelPlay();
        }
        claims_.push_back(Claim{touch.getId(), piece, piece->lifetime()});
        claimed = true;
        if (outOfMoves || selected_) {
            continue;
        }
        selected_ = model::at(piece->boardRow, piece->boardColumn);
        piece->setBlendFunc(engine::BlendFunc::additive());
    }
    return claimed;
}

void BoardTouch::onMovedOrLifted(const engine::Touch& touch, bool lifted) {
    for (const Claim& c : claims_) {
        // A picture taken off the board no longer hears its touch.
        if (c.touchId == touch.getId() && !c.alive.expired() && c.piece->isRunning()) {
            c.piece->setBlendFunc(engine::BlendFunc::normal());
        }
    }
    if (lifted) {
        std::erase_if(claims_, [&](const Claim& c) { return c.touchId == touch.getId(); });
    }
}

namespace {

void brighten(model::Pos at, bool on) {
    const Candy* piece = GameScene::pieceAt(at.row, at.column);
    if (piece != nullptr && piece->sprite) {
        piece->sprite->setBlendFunc(on ? engine::BlendFunc::additive()
                                       : engine::BlendFunc::normal());
    }
}

void follow(std::optional<model::Pos>& cell, model::Pos from, model::Pos to) {
    if (cell == from) {
        cell = to;
    }
}

} // namespace

std::optional<model::Pos> BoardTouch::click() {
    const std::optional<model::Pos> tapped = selected_;
    if (!picked_) {
        if (tapped && GameScene::movesLeft() > 0) {
            picked_ = tapped;
            brighten(*picked_, true);
        }
        return std::nullopt;
    }
    const model::Pos from = *picked_;
    unpick();
    if (!tapped || std::abs(tapped->row - from.row) + std::abs(tapped->column - from.column) != 1) {
        return std::nullopt;
    }
    selected_ = from;
    return tapped;
}

void BoardTouch::moveCursor(int rowDelta, int columnDelta) {
    constexpr model::Pos kMiddle{4, 3};
    const model::Pos from = cursor_
                                ? model::at(cursor_->row + rowDelta, cursor_->column + columnDelta)
                                : picked_.value_or(kMiddle);
    const model::Pos at = model::at(std::clamp(int(from.row), 0, isles::kVisibleRows - 1),
                                    std::clamp(int(from.column), 0, isles::kColumns - 1));
    cursor_ = at;
    if (tinted_ != nullptr && !tintedAlive_.expired()) {
        tinted_->setColor(engine::Color3B{255, 255, 255});
    }
    tinted_ = nullptr;
    const Candy* piece = GameScene::pieceAt(at.row, at.column);
    if (piece != nullptr && piece->sprite) {
        tinted_ = piece->sprite.get();
        tintedAlive_ = tinted_->lifetime();
        tinted_->setColor(engine::Color3B{255, 200, 90});
    }
}

void BoardTouch::selectAtCursor() {
    if (!cursor_) {
        return;
    }
    const Candy* piece = GameScene::pieceAt(cursor_->row, cursor_->column);
    if (piece != nullptr && piece->sprite) {
        selected_ = cursor_;
    }
}

void BoardTouch::unpick() {
    if (picked_) {
        brighten(*picked_, false);
        picked_.reset();
    }
}

void BoardTouch::pieceMoved(model::Pos from, model::Pos to) {
    follow(selected_, from, to);
    follow(picked_, from, to);
}

void BoardTouch::piecesExchanged(model::Pos a, model::Pos b) {
    if (selected_ == a) {
        selected_ = b;
    } else if (selected_ == b) {
        selected_ = a;
    }
    if (picked_ == a) {
        picked_ = b;
    } else if (picked_ == b) {
        picked_ = a;
    }
}

void BoardTouch::pieceGone(model::Pos at) {
    if (selected_ == at) {
        selected_.reset();
    }
    if (picked_ == at) {
        picked_.reset();
    }
}

void BoardTouch::endGesture() {
    selected_.reset();
    swapLocked_ = false;
}
