// Hints and reshuffle: the search for a swap that would make a match, the rocking of the
// pair it finds, and the re-deal of the plain pieces' colours when the board has no move.
#include "game/match/hints.h"

#include "game/core/constants.h"
#include "game/core/effect_preload.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kHintWait = 4.0f;
constexpr float kShuffleWait = 1.0f;
constexpr float kRockStep = 1.0f;
constexpr float kRockAngle = 60.0f;
constexpr float kRockScaleWide = 0.9f;
constexpr float kRockScaleNarrow = 0.7f;

constexpr int kBannerZOrder = 100;
constexpr float kBannerScale = 0.7f;
constexpr float kBannerGrow = 0.7f;
constexpr float kBannerStay = 1.0f;
constexpr float kBannerElasticPeriod = 0.3f;

constexpr int kFlightZOrder = 201;
constexpr int kPieceZOrder = 11;
constexpr float kFlightStep = 0.5f;
constexpr float kFlightSpin = 720.0f;
constexpr float kFlightScale = 1.5f;

// A board whose dealt colours cannot be arranged into a move must not deal for ever.
constexpr int kMaxDeals = 100;

// The cells whose colours a re-deal hands out, as the board rules choose them.
std::vector<Candy*> dealtCells() {
    std::vector<Candy*> out;
    for (model::Pos p : model::dealtCells(model::liveBoard())) {
        out.push_back(GameScene::pieceAt(p.row, p.column));
    }
    return out;
}

bool allOneColour(const std::vector<Candy*>& cells) {
    for (const Candy* piece : cells) {
        if (piece->color != cells.front()->color) {
            return false;
        }
    }
    return true;
}

// The board is not settled yet: pieces are still on their way down (a gravity pass may
// have started them this very frame, its model already final), gravity's go-ahead is
// up, a hole has a piece free to fall (or the reservoir) right above it, or a reservoir
// cell waits for the next still tick's refill. Input can be back on then (a settle
// call-back of the previous fall), yet a rocking started now would hold the board busy
// and keep the refill and the cascades away for good.
bool boardStillSettling() {
    const model::Board board = model::liveBoard();
    return GameScene::isBoardBusy() || GameScene::gravityAllowed() ||
           model::holeUnderFallingPiece(board).has_value() || !model::reservoirHoles(board).empty();
}

void showNoMoreMatchBanner(engine::Layer* layer) {
    if (layer == nullptr) {
        return;
    }
    isles::beginLevelPlay(); // its banner comes from an atlas decoded once play begins
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("nomorematch.png");
    if (banner == nullptr) {
        engine::log("shuffle: frame \"nomorematch.png\" is not loaded; the board is dealt "
                    "anew without its banner");
        return;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    banner->setScale(0.0f);
    banner->setPosition(director->getVisibleOrigin() +
                        engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
    layer->addChild(banner, kBannerZOrder);
    banner->runAction(engine::Sequence::create(
        {engine::EaseElasticInOut::create(engine::ScaleTo::create(kBannerGrow, kBannerScale),
                                          kBannerElasticPeriod),
         engine::DelayTime::create(kBannerStay), engine::RemoveSelf::create()}));
}

// Forever: (rotate to `first` degrees, scale to 0.9), then (rotate to -`first`, scale to
// 0.7), one second each.
engine::Action* rocking(float first) {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::Spawn::create({engine::RotateTo::create(kRockStep, first),
                                engine::ScaleTo::create(kRockStep, kRockScaleWide)}),
         engine::Spawn::create({engine::RotateTo::create(kRockStep, -first),
                                engine::ScaleTo::create(kRockStep, kRockScaleNarrow)})}));
}

// Replaces the piece's picture by the plain frame of its new colour, flying to the
// middle of the screen, spinning there and flying back to its cell.
void rebuildSprite(Candy* piece, const engine::Vec2& centre, BoardTouch& touch) {
    MySprite* fresh = MySprite::createWithFrameCache(piece->plainFrameName());
    if (fresh == nullptr) {
        engine::log("shuffle: frame \"" + piece->plainFrameName() +
                    "\" is not loaded; the piece at row " + std::to_string(piece->row) +
                    ", column " + std::to_string(piece->column) + " keeps its old picture");
        return;
    }
    // The collect badge belongs to the cell's piece, not to its old picture.
    engine::RefPtr<engine::Sprite> badge = piece->collectMarker;
    if (badge) {
        badge->removeFromParent();
    }
    piece->sprite->removeFromParent();
    fresh->initOptions(piece->color, piece->row, piece->column);
    // The old picture goes, and a selection of it with it.
    touch.pieceGone(model::at(piece->row, piece->column));
    piece->sprite = fresh;
    GameScene::lowerGravity();
    if (GameScene::boardLayer() != nullptr) {
        GameScene::boardLayer()->addChild(fresh, kFlightZOrder);
    }
    if (badge) {
        fresh->addChild(badge.get());
    }
    const engine::Vec2 home = fresh->getPosition();
    fresh->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(kFlightStep, centre),
                                engine::RotateBy::create(kFlightStep, kFlightSpin),
                                engine::ScaleTo::create(kFlightStep, kFlightScale)}),
         engine::Spawn::create({engine::DelayTime::create(kFlightStep),
                                engine::RotateBy::create(kFlightStep, kFlightSpin)}),
         engine::Spawn::create({engine::MoveTo::create(kFlightStep, home),
                                engine::RotateBy::create(kFlightStep, kFlightSpin),
                                engine::ScaleTo::create(kFlightStep, 1.0f)}),
         engine::CallFunc::create([fresh] { fresh->setLocalZOrder(kPieceZOrder); }),
         engine::CallFunc::create([] {
             if (GameScene::current != nullptr) {
                 GameScene::current->idleCheckDue = true;
             }
         })}));
}

} // namespace

HintCandy* Hints::search() {
    found.reset();
    scene_.level().hint.reset();
    // The rules list the exchanges the search tries; a pair found for a later row or
    // column replaces an earlier one. An exchange of two colours is tried with the full
    // detection pass on the exchanged board, which (when it sees a line) switches input
    // off and raises the gravity flag 0.32 s later, as every pass that finds runs does.
    const model::Board board = model::liveBoard();
    for (const model::HintTrial& trial : model::hintTrials(board)) {
        bool matches = true;
        if (trial.exchanged) {
            model::Board exchanged = board;
            std::swap(exchanged[trial.first.row][trial.first.column].color,
                      exchanged[trial.second.row][trial.second.column].color);
            matches = Utility::detectOn(exchanged);
        }
        if (matches) {
            auto* pair = new HintCandy(scene_.pieceRecords[trial.first.row][trial.first.column],
                                       scene_.pieceRecords[trial.second.row][trial.second.column]);
            found = pair;
            pair->release(); // the scene's reference is the only one
            scene_.level().hint = std::pair{trial.first, trial.second};
        }
    }
    if (found &&
        !model::hintLeavesAMove(board, scene_.level().hint->first, scene_.level().hint->second)) {
        found.reset();
        scene_.level().hint.reset();
    }
    scene_.gravityGoAhead = false;
    return found.get();
}

void Hints::showOrRedeal() {
    if (scene_.gamePlayLayer == nullptr) {
        return;
    }
    GameScene* self = &scene_;
    engine::Action* wait = nullptr;
    if (found) {
        wait = engine::Sequence::create(
            {engine::DelayTime::create(kHintWait), engine::CallFunc::create([self] {
                 if (GameScene::current == self) {
                     self->hints().rock();
                 }
             })});
    } else {
        wait = engine::Sequence::create(
            {engine::DelayTime::create(kShuffleWait), engine::CallFunc::create([self] {
                 if (GameScene::current == self) {
                     self->hints().redeal(true);
                 }
             })});
    }
    wait->setTag(isles::kTagIdleWait); // a touch cancels it
    scene_.gamePlayLayer->runAction(wait);
}

void Hints::rock() {
    if (!found || !found->firstCandy || !found->secondCandy) {
        return;
    }
    // The rocking holds the board busy until a touch stops it, so it may start only when
    // a touch can come and nothing else is due: a level still being played, not already
    // won (a cascade may win it during the wait), input on (off while a match resolves)
    // and a settled board. Otherwise the next idle check searches again.
    if (!scene_.isLevelActive || scene_.levelEnd().levelComplete() ||
        !GameScene::isInputEnabled() || boardStillSettling()) {
        scene_.idleCheckDue = true;
        return;
    }
    MySprite* first = found->firstCandy->sprite.get();
    MySprite* second = found->secondCandy->sprite.get();
    if (first == nullptr || second == nullptr) {
        return;
    }
    engine::Action* firstRock = rocking(kRockAngle);
    firstRock->setTag(isles::kTagHintFirst);
    first->runAction(firstRock);
    engine::Action* secondRock = rocking(-kRockAngle);
    secondRock->setTag(isles::kTagHintSecond);
    second->runAction(secondRock);
}

void Hints::redeal(bool showBanner) {
    if (showBanner) {
        showNoMoreMatchBanner(scene_.effectLayer);
    }
    const std::vector<Candy*> dealt = dealtCells();
    if (!scene_.level().redeal(kMaxDeals)) {
        found.reset();
        scene_.level().hint.reset();
        scene_.gravityGoAhead = false;
        engine::log("shuffle: no deal of the " + std::to_string(dealt.size()) +
                    " plain pieces gives a possible move (tried " +
                    std::to_string(dealt.size() > 0 && allOneColour(dealt) ? 1 : kMaxDeals) +
                    "); the level is lost");
        // No move will ever come on this board: the level ends, and the fail panel
        // offers a retry.
        scene_.isLevelActive = false;
        scene_.levelEnd().showFailPanel();
        return;
    }
    // The hint search on the new deal (its full detection pass on the trial swaps takes
    // input off and raises the refill flag 0.32 s later, as at the level-end check).
    search();

    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f);
    for (Candy* piece : dealt) {
        if (piece->sprite) {
            rebuildSprite(piece, centre, scene_.boardTouch());
        }
    }
}
