// Match clearing: turns the match lists into board changes. The right piece of every
// long run and every T/L becomes a special, matched specials fire, every other matched
// piece is hit, and hits wear down chains, ice, over-layers and stones.
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/rirev_izova.h"
#include "game/core/utility.h"
#include "game/level/hits.h"
#include "game/match/clearing_probe.h"
#include "game/match/live_board.h"
#include "game/objectives/target_kinds.h"
#include "platform/assets/animation.h"
#include "platform/base/log.h"

#include <string>
#include <utility>
#include <vector>

namespace isles {
namespace {

ClearingProbe& probeSlot() {
    static ClearingProbe probe;
    return probe;
}

} // namespace

void setClearingProbe(ClearingProbe probe) {
    probeSlot() = std::move(probe);
}

void reportClearingStep(ClearingStep step, const Candy& piece) {
    if (probeSlot()) {
        probeSlot()(step, piece);
    }
}

} // namespace isles

namespace {

using isles::kTargetCollectMarker;
using isles::kTargetFrozenFreed;
using isles::kTargetLastUnderIce;
using isles::kTargetStone;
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
    if (shards == nullptr || GameScene::gamePlayLayer == nullptr) {
        return;
    }
    shards->setPosition(Utility::get_X_and_Y(row, column));
    GameScene::gamePlayLayer->addChild(shards, kIceBreakZOrder);
    shards->runAction(engine::Sequence::create(
        {engine::Animate::create(animation), engine::RemoveSelf::create()}));
}

bool atSwapCell(const Candy* piece) {
    return (piece->row == GameScene::swapToRow && piece->column == GameScene::swapToCol) ||
           (piece->row == GameScene::swapFromRow && piece->column == GameScene::swapFromCol);
}

// A matched special sets off its own effect at its cell.
void fire(GameScene& scene, Candy* piece) {
    if (piece->specialType < isles::kSpecialRow || piece->specialType > isles::kSpecialColorBomb) {
        return;
    }
    isles::reportClearingStep(isles::ClearingStep::Fire, *piece);
    scene._handleSpecialCandy(piece->specialType, piece->row, piece->column);
}

// A plain matched piece with a picture takes one hit; specials are left to fire.
void hit(GameScene& scene, Candy* piece) {
    if (piece->specialType != 0 || !piece->sprite) {
        return;
    }
    isles::reportClearingStep(isles::ClearingStep::Hit, *piece);
    scene.checkRemovingCandy(piece);
}

void makeSpecial(GameScene& scene, Candy* piece, const std::string& prefix, int kind, int colour) {
    isles::reportClearingStep(isles::ClearingStep::MakeSpecial, *piece);
    scene.generateSpecialCandy(piece, prefix, kind, colour);
}

// Long runs: the swapped piece (after a player swap) or the run's first piece (in a
// cascade) becomes the special; every other piece is hit. `colour` < 0 means "the
// piece's colour before anything fired".
void clearLongRuns(GameScene& scene, const std::vector<CandyRun>& runs, const std::string& prefix,
                   int kind, int fixedColour) {
    for (const CandyRun& run : runs) {
        for (std::size_t j = 0; j < run.size(); ++j) {
            Candy* piece = run[j];
            const int colour = fixedColour >= 0 ? fixedColour : piece->color;
            fire(scene, piece);
            if ((scene.swapMade && atSwapCell(piece)) || (j == 0 && !scene.swapMade)) {
                makeSpecial(scene, piece, prefix, kind, colour);
            } else {
                hit(scene, piece);
            }
        }
    }
}

void clearRunsOfThree(GameScene& scene, const std::vector<CandyRun>& runs) {
    for (const CandyRun& run : runs) {
        for (Candy* piece : run) {
            if (piece->specialType == 0) {
                hit(scene, piece);
            } else {
                fire(scene, piece);
            }
        }
    }
}

} // namespace

void GameScene::removeMatchedCandy() {
    // Effects fired below may rebuild the shared lists; each step walks the lists as
    // they stood when it began.
    clearLongRuns(*this, std::vector<CandyRun>(RirevIzova::ColorBombList),
                  std::string(isles::kColorBombPrefix), isles::kSpecialColorBomb,
                  isles::kColorBomb);

    const std::vector<CandyRun> shapes = RirevIzova::T_LCandyList;
    for (const CandyRun& shape : shapes) {
        for (Candy* piece : shape) {
            const int colour = piece->color;
            fire(*this, piece);
            auto& crossings = RirevIzova::specialCandyPositions;
            for (auto it = crossings.begin(); it != crossings.end(); ++it) {
                if (*it && (*it)->isCandyEqual(*piece)) {
                    makeSpecial(*this, piece, std::string(isles::kTLPrefix), isles::kSpecialTL,
                                colour);
                    crossings.erase(it);
                    break;
                }
            }
            hit(*this, piece);
        }
    }

    // A horizontal four leaves a column eliminator, a vertical four a row eliminator.
    clearLongRuns(*this, std::vector<CandyRun>(RirevIzova::row_Eliminator),
                  std::string(isles::kColumnPrefix), isles::kSpecialColumn, -1);
    clearLongRuns(*this, std::vector<CandyRun>(RirevIzova::column_Eliminator),
                  std::string(isles::kRowPrefix), isles::kSpecialRow, -1);

    clearRunsOfThree(*this, std::vector<CandyRun>(RirevIzova::candyhorizonatallist));
    clearRunsOfThree(*this, std::vector<CandyRun>(RirevIzova::candyverticalList));

    swapMade = false;
    if (Utility::fill_Matrix) {
        objectFilling(nullptr);
        Utility::fill_Matrix = false;
    }
}

void GameScene::checkRemovingCandy(Candy* piece) {
    if (piece == nullptr || !piece->sprite || tile_Array[piece->row][piece->column] == nullptr) {
        return;
    }
    // The model decides what the hit does; each of its events is shown (and written to
    // the live grids) in the order it happened, so sounds, flyers and score go as before.
    model::Board board = model::liveBoard();
    const model::HitResult hit = model::hitCell(board, model::at(piece->row, piece->column));
    if (!hit.landed) {
        return;
    }
    for (std::size_t i = 0; i < hit.count; ++i) {
        const model::HitEvent& e = hit.events[i];
        const int row = e.at.row;
        const int column = e.at.column;
        Tiles* tile = tile_Array[row][column];
        switch (e.step) {
        case model::HitStep::ChainBroken:
            tile->kind = e.kind;
            playEffect("sound/chainbreak.ogg");
            ice();
            break;
        case model::HitStep::FrozenFreed:
            tile->kind = e.kind;
            setTargetCandylabel(kTargetFrozenFreed, row, column);
            showIceBreak(row, column);
            playEffect("sound/icebreak.ogg");
            ice();
            break;
        case model::HitStep::LayerWorn:
            tile->kind = e.kind;
            ice();
            break;
        case model::HitStep::IceWorn:
            tile->kind = e.kind;
            if (i + 1 < hit.count && hit.events[i + 1].step == model::HitStep::LastIceGone) {
                setTargetCandylabel(kTargetLastUnderIce, row, column);
                ++i;
            }
            ice();
            break;
        case model::HitStep::LastIceGone:
            break; // shown with the IceWorn before it
        case model::HitStep::Cleared:
            presentClear(candy_List[row][column]);
            if (!model::hasIceUnder(e.kind)) {
                ice();
            }
            break;
        case model::HitStep::StoneWorn:
            stones[row][column] = e.stone;
            break;
        case model::HitStep::StoneBroken: {
            stones[row][column] = 0;
            setTargetCandylabel(kTargetStone, row, column);
            Candy* broken = candy_List[row][column];
            if (broken != nullptr && broken->sprite) {
                broken->color = isles::kColorEmpty;
                broken->dropSprite();
            }
            break;
        }
        }
    }
    stone();
}

void GameScene::presentClear(Candy* piece) {
    const int row = piece->row;
    const int column = piece->column;
    if (piece->collectMarker) {
        setTargetCandylabel(kTargetCollectMarker, row, column);
        piece->collectMarker.reset();
    }
    if (model::isSpecial(piece->specialType)) {
        setTargetCandylabel(model::specialTarget(piece->specialType), row, column);
    }
    scoreStep(piece);
    if (piece->color != isles::kColorBomb) {
        blast(row, column, piece->color);
    }
    setTargetCandylabel(piece->color, row, column);
    piece->color = isles::kColorEmpty;
    piece->dropSprite();
    piece->specialType = 0;
}
