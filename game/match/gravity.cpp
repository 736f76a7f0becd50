// Gravity and refill: the reservoir above the board refills every empty cell that
// exists, and the gravity pass settles the board model at once (straight falls,
// diagonal slides past blocked cells, jumps across gaps), then animates every moved
// sprite together and hands the board back to the player when the longest fall lands.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/base/log.h"
#include "platform/base/random.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr int kRefillZOrder = 11;
constexpr float kStepTime = 0.1f;      // one cell of fall or slide
constexpr float kGapCrossTime = 0.01f; // crossing a gap, almost at once
constexpr float kLandTime = 0.16f;
constexpr float kLandJumpHeight = 9.0f;
constexpr float kLandScaleTime = 0.14f;
constexpr float kLandSquash = 0.9f;
constexpr float kEaseRate = 2.0f;
constexpr float kSettleDelayPerAction = 0.15f;
constexpr float kCollectDelay = 0.4f;

Candy* cell(int row, int column) {
    if (row < 0 || row >= isles::kRows || column < 0 || column >= isles::kColumns) {
        return nullptr;
    }
    return GameScene::pieceAt(row, column);
}

engine::FiniteTimeAction* stepMove(float seconds, float dx, float dy) {
    return engine::MoveBy::create(seconds, engine::Vec2(dx, dy));
}

} // namespace

void GameScene::allowGravity() {
    if (current != nullptr) {
        current->gravityGoAhead = true;
    }
}

bool GameScene::gravityAllowed() {
    return current != nullptr && current->gravityGoAhead;
}

void GameScene::allowGravityAfter(float seconds) {
    // The go-ahead is the level being played's, whoever asks for it.
    engine::Layer* layer = current != nullptr ? current->gamePlayLayer : nullptr;
    if (layer == nullptr) {
        return;
    }
    layer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([] { allowGravity(); })}));
}

void GameScene::lowerGravity() {
    if (current != nullptr) {
        current->gravityGoAhead = false;
    }
}

void GameScene::holdGravity(float seconds) {
    gravityGoAhead = false;
    allowGravityAfter(seconds);
}

void GameScene::dealReservoir() {
    level().refillReservoir(events());
}

void GameScene::showDealt(const model::Event& dealt) {
    Candy* piece = cell(dealt.at.row, dealt.at.column);
    MySprite* sprite = MySprite::createWithFrameCache(piece->plainFrameName());
    if (sprite == nullptr) {
        // Without the picture the cell stays empty rather than hold an invisible piece.
        piece->color = isles::kColorEmpty;
        piece->sprite = nullptr;
        return;
    }
    piece->sprite = sprite;
    sprite->initOptions(piece->color, piece->row, piece->column);
    if (gamePlayLayer != nullptr) {
        gamePlayLayer->addChild(sprite, kRefillZOrder);
    }
}

void GameScene::moveCandy(Candy* source, Candy* target) {
    if (source == nullptr || target == nullptr || source == target) {
        return;
    }
    std::swap(source->color, target->color);
    std::swap(source->specialType, target->specialType);
    std::swap(source->sprite, target->sprite);
    std::swap(source->collectMarker, target->collectMarker);
    if (target->sprite) {
        target->sprite->boardRow = target->row;
        target->sprite->boardColumn = target->column;
        boardTouch_.pieceMoved(model::at(source->row, source->column),
                               model::at(target->row, target->column));
    }
}

bool GameScene::maySlideRight(int row, int column) {
    return model::maySlide(model::liveBoard(), row, column, 1);
}

bool GameScene::maySlideLeft(int row, int column) {
    return model::maySlide(model::liveBoard(), row, column, -1);
}

int GameScene::cellCodeAt(int row, int column) {
    if (row < 0 || row >= isles::kRows || column < 0 || column >= isles::kColumns) {
        return 0;
    }
    const Tiles* tile = cellRecords[row][column];
    return tile != nullptr ? tile->kind : 0;
}

void GameScene::runGravityPass() {
    for (auto& line : pieceRecords) {
        for (Candy* piece : line) {
            if (piece != nullptr) {
                piece->fallActions.clear();
            }
        }
    }

    // The board model settles first: the rules plan every step, pass after pass, bottom
    // row first, and each step is applied to the piece records in the same order, the
    // moved piece taking its earlier steps along.
    static std::vector<model::FallStep> steps;
    level().fall(steps);
    for (const model::FallStep& step : steps) {
        Candy* piece = cell(step.from.row, step.from.column);
        Candy* target = cell(step.to.row, step.to.column);
        target->fallActions = std::move(piece->fallActions);
        piece->fallActions.clear();
        switch (step.kind) {
        case model::StepKind::Fall:
            target->fallActions.emplace_back(stepMove(kStepTime, 0.0f, -isles::kCellSize));
            break;
        case model::StepKind::SlideRight:
            target->fallActions.emplace_back(
                stepMove(kStepTime, isles::kCellSize, -isles::kCellSize));
            break;
        case model::StepKind::SlideLeft:
            target->fallActions.emplace_back(
                stepMove(kStepTime, -isles::kCellSize, -isles::kCellSize));
            break;
        case model::StepKind::GapJump:
            target->fallActions.emplace_back(
                stepMove(kGapCrossTime, 0.0f, -isles::kCellSize * static_cast<float>(step.cells)));
            target->fallActions.emplace_back(stepMove(kStepTime, 0.0f, -isles::kCellSize));
            break;
        }
        // The level has moved the piece already; its picture and badge follow.
        std::swap(piece->sprite, target->sprite);
        std::swap(piece->collectMarker, target->collectMarker);
        if (target->sprite) {
            target->sprite->boardRow = target->row;
            target->sprite->boardColumn = target->column;
            boardTouch_.pieceMoved(step.from, step.to);
        }
    }

    // Every moved sprite plays its steps and lands together; the longest list decides
    // when the board is handed back.
    std::size_t longest = 0;
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            Candy* piece = cell(r, c);
            if (piece == nullptr || piece->fallActions.empty()) {
                continue;
            }
            auto* landing = engine::Spawn::create(
                {engine::JumpTo::create(kLandTime, Utility::cellCentre(r, c), kLandJumpHeight, 1),
                 engine::EaseOut::create(engine::ScaleTo::create(kLandScaleTime, kLandSquash),
                                         kEaseRate),
                 engine::EaseIn::create(engine::ScaleTo::create(kLandScaleTime, 1.0f), kEaseRate)});
            piece->fallActions.emplace_back(landing);
            longest = std::max(longest, piece->fallActions.size());
            if (!piece->sprite) {
                continue;
            }
            std::vector<engine::FiniteTimeAction*> all;
            all.reserve(piece->fallActions.size());
            for (const auto& action : piece->fallActions) {
                all.push_back(action.get());
            }
            piece->sprite->runAction(engine::Sequence::create(all));
        }
    }

    refillPending = longest > 0 && model::visibleHoleLeft(level().board());
    if (gamePlayLayer == nullptr) {
        return;
    }
    GameScene* self = this;
    gamePlayLayer->runAction(engine::Sequence::create({
        engine::DelayTime::create(static_cast<float>(longest) * kSettleDelayPerAction),
        engine::CallFunc::create([self] {
            if (GameScene::current == self) {
                self->onBoardSettled();
            }
        }),
        engine::DelayTime::create(kCollectDelay),
        engine::CallFunc::create([self] {
            if (GameScene::current == self) {
                self->collectItemsInBottomRow();
            }
        }),
    }));
}

void GameScene::onBoardSettled() {
    if (refillPending) {
        // The tick refills the reservoir first, then this runs the next pass; a pass that
        // moves nothing clears the request, so holes nothing can reach end it.
        refillPending = false;
        allowGravity();
    }
    if (GameScene::movesLeft() >= 1) {
        // A gesture begun while input was already on (the board looked still) is the
        // player's next swipe: only a gesture from before input went off is dropped.
        if (!isInputEnabled()) {
            endGesture();
        }
        setInputEnabled(true);
    }
    const bool targetsDone = std::all_of(targetBoard_.slots().begin(), targetBoard_.slots().end(),
                                         [](const auto& s) { return !s || s->remaining == 0; });
    if (score >= level().targetScore && targetsDone) {
        setInputEnabled(GameScene::movesLeft() == 0 && levelEnd_.resultPanelShown);
    }
}
