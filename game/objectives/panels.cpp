// The three boards at the top of the gameplay screen and the target counter record.
#include "game/core/game_scene.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/special_target_sprite.h"
#include "game/objectives/target_kinds.h"
#include "platform/engine/director.h"

#include <algorithm>
#include <string>

namespace {

struct BoardPicture {
    const char* image;
    engine::Vec2 where; // fraction of the visible size, from the visible origin
    const char* name;   // nullptr: the board needs no name
};

constexpr float kBoardScale = 0.9f;
constexpr int kBoardZ = 1;

constexpr BoardPicture kBoards[] = {
    {"res/bgs/targetm.png", {0.495f, 0.88f}, isles::kTargetBoardName},
    {"res/bgs/scorem.png", {0.115f, 0.88f}, isles::kScoreBoardName},
    {"res/bgs/movesm.png", {0.885f, 0.88f}, nullptr},
};

} // namespace

SpecialTargetSprite::SpecialTargetSprite(int iconNumber, int count, int index)
    : own_{index + 1, count}, remaining(own_.remaining), kind(own_.kind) {
    makePictures(iconNumber, count);
}

SpecialTargetSprite::SpecialTargetSprite(std::shared_ptr<model::Level> level, std::size_t slot)
    : level_(std::move(level)), remaining(level_->targets[slot].remaining),
      kind(level_->targets[slot].kind) {
    makePictures(kind, remaining);
}

void SpecialTargetSprite::makePictures(int iconNumber, int count) {
    icon = engine::Sprite::createWithSpriteFrameName(isles::targetIconFrame(iconNumber));
    if (icon) {
        icon->setScale(0.85f);
    }
    countLabel =
        engine::Label::createWithBMFont(std::string(isles::kScoreFont), std::to_string(count),
                                        engine::TextHAlignment::Left, 0, engine::Vec2());
    if (countLabel) {
        countLabel->setScale(0.95f);
    }
}

GamePlayPanels::GamePlayPanels() {
    panelsLayer = engine::Layer::create();
    addPanelsOnLayer(panelsLayer.get());
}

void GamePlayPanels::addPanelsOnLayer(engine::Layer* layer) {
    if (!layer) {
        return;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    auto at = [&](engine::Vec2 f) {
        return origin + engine::Vec2(visible.width * f.x, visible.height * f.y);
    };

    for (const BoardPicture& board : kBoards) {
        // A missing picture has already been logged by the sprite; the other boards
        // and the counters still work without it.
        engine::Sprite* sprite = engine::Sprite::create(board.image);
        if (!sprite) {
            continue;
        }
        sprite->setPosition(at(board.where));
        sprite->setScale(kBoardScale);
        if (board.name) {
            layer->addChild(sprite, kBoardZ, std::string(board.name));
        } else {
            layer->addChild(sprite, kBoardZ);
        }
    }
}
