// Match clearing on the scene's side: hands the match lists to the level (whose
// clearMatches makes the specials, fires matched specials and hits the rest) and shows
// what one hit did: the sounds of chains and frozen covers, the ice redrawn, the
// cleared piece's blast.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/level/hits.h"
#include "game/objectives/target_kinds.h"
#include "platform/assets/animation.h"
#include "platform/base/log.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kIceBreakZOrder = 5;

// The frozen piece's ice shatters: a short animation on its own sprite, which then
// removes itself. A missing frame or animation only costs the picture.
void showIceBreak(int row, int column) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation("icebreak");
    if (animation == nullptr) {
        engine::log("icebreak: animation \"icebreak\" is not loaded; ice breaks without it");
        return;
    }
    engine::Sprite* shards = engine::Sprite::createWithSpriteFrameName("defaultsprite.png");
    if (shards == nullptr || GameScene::boardLayer() == nullptr) {
        return;
    }
    shards->setPosition(Utility::cellCentre(row, column));
    GameScene::boardLayer()->addChild(shards, kIceBreakZOrder);
    shards->runAction(engine::Sequence::create(
        {engine::Animate::create(animation), engine::RemoveSelf::create()}));
}

} // namespace

void GameScene::clearMatchLists(model::MatchLists& lists) {
    level().clearMatches(lists, events());
    if (gravityGoAhead) {
        runGravityPass();
        gravityGoAhead = false;
    }
}

void GameScene::hitPiece(Candy* piece) {
    if (piece != nullptr) {
        level().hit(model::at(piece->row, piece->column), events());
    }
}

void GameScene::presentHit(const model::HitEvent& hit) {
    const int row = hit.at.row;
    const int column = hit.at.column;
    Candy* piece = pieceRecords[row][column];
    switch (hit.step) {
    case model::HitStep::ChainBroken:
        playEffect("sound/chainbreak.ogg");
        ice();
        break;
    case model::HitStep::FrozenFreed:
        showIceBreak(row, column);
        playEffect("sound/icebreak.ogg");
        ice();
        break;
    case model::HitStep::LayerWorn:
    case model::HitStep::IceWorn:
        ice();
        break;
    case model::HitStep::LastIceGone:
    case model::HitStep::StoneWorn:
        break;
    case model::HitStep::Cleared:
        if (piece != nullptr) {
            piece->collectMarker.reset();
            if (hit.colour != isles::kColorBomb) {
                blast(row, column, hit.colour, hit.special);
            }
            piece->dropSprite();
        }
        if (!model::hasIceUnder(hit.kind)) {
            ice();
        }
        break;
    case model::HitStep::StoneBroken:
        if (piece != nullptr) {
            piece->dropSprite();
        }
        break;
    }
}
