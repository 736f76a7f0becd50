// The level's state object: building the layers, pieces and background of a level,
// the 0.02 s tick that resolves the board whenever it is still, and the shared
// gameplay state with its input and sound switches.
#include "game/core/game_scene.h"

#include "game/core/controller.h"
#include "game/core/utility.h"
#include "game/objectives/game_play_panels.h"
#include "game/objectives/special_target_sprite.h"
#include "game/tutorial/mechanic_cards.h"
#include "platform/audio/audio.h"
#include "platform/base/random.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"
#include "platform/engine/events.h"

#include <algorithm>
#include <limits>

BlockerCodes GameScene::stones{};

int& BlockerCodes::Row::operator[](int column) const {
    if (GameScene::current == nullptr) {
        // No level is being played: writes go nowhere, reads see no stone.
        static int nowhere = 0;
        nowhere = 0;
        return nowhere;
    }
    return GameScene::current->level().cell(row, column).stone;
}
int GameScene::currentLevelNumber = 0;
GameScene* GameScene::current = nullptr;

engine::Layer* GameScene::panelsLayer() const {
    return gamePanels ? gamePanels->panelsLayer.get() : nullptr;
}

Candy* GameScene::pieceAt(int row, int column) {
    if (current == nullptr || row < 0 || row >= isles::kRows || column < 0 ||
        column >= isles::kColumns) {
        return nullptr;
    }
    return current->pieceRecords[row][column];
}

Tiles* GameScene::cellAt(int row, int column) {
    if (current == nullptr || row < 0 || row >= isles::kRows || column < 0 ||
        column >= isles::kColumns) {
        return nullptr;
    }
    return current->cellRecords[row][column];
}

engine::Layer* GameScene::boardLayer() {
    return current != nullptr ? current->gamePlayLayer : nullptr;
}

int& GameScene::movesLeft() {
    if (current == nullptr) {
        static int nobody = 0;
        return nobody;
    }
    return current->level().moves;
}

namespace {

constexpr int kGameplayLayerZ = 1;
constexpr int kEffectLayerZ = 2;
constexpr int kPanelsZ = 3;
constexpr int kPanelLayerZ = 4;

// Takes over the one reference a freshly made engine object starts with.
template <typename T> engine::RefPtr<T> adopt(T* object) {
    engine::RefPtr<T> held(object);
    object->release();
    return held;
}

template <typename T> void releaseOwned(std::vector<T*>& owned, BoardGrid<T*>& grid) {
    for (T* record : owned) {
        for (auto& row : grid) {
            std::replace(row.begin(), row.end(), record, static_cast<T*>(nullptr));
        }
        record->release();
    }
    owned.clear();
}

} // namespace

GameScene::GameScene(Controller* rootNode, const model::LevelStart& start,
                     isles::PlayerProgress& playerProgress, isles::PlayerSettings& playerSettings)
    : level_(std::make_shared<model::Level>()), start_(start), root(rootNode),
      progress(playerProgress), settings(playerSettings), score(level_->score),
      swapMade(level_->swapMade), bombColor(level_->bombColour), starPending(level_->starPending),
      moveBonusActive(level_->moveBonusActive) {
    engine::Layer::init();
    // One level ticks at a time: a level still fading out stops resolving its board.
    if (current) {
        current->stopTick();
    }
    current = this;

    gamePlayLayer = engine::Layer::create();
    ownLayer_ = gamePlayLayer;
    boardTouch_.listenOn(gamePlayLayer);
    effectLayer = engine::Layer::create();
    panelLayer = engine::Layer::create();
    // The board's pieces, tiles and their bursts come from a few picture sheets; drawn
    // sheet by sheet a combination costs a handful of draw calls instead of one per
    // effect picture. The pieces do not overlap, and an effect drawn over a neighbour
    // that would have covered it does not show.
    gamePlayLayer->setBatchedByTexture(true);
    effectLayer->setBatchedByTexture(true);
    root->addChild(gamePlayLayer, kGameplayLayerZ);
    root->addChild(effectLayer, kEffectLayerZ);
    root->addChild(panelLayer, kPanelLayerZ);

    gamePanels = adopt(new GamePlayPanels());
    if (gamePanels->panelsLayer) {
        root->addChild(gamePanels->panelsLayer.get(), kPanelsZ);
    }

    idleTicks = 0;
    idleCheckDue = false;
    isLevelActive = true;

    targetBoard_.showIntro(panelLayer);
    // The cards come and go with the intro.
    isles::addIntroCards(panelLayer, Controller::introCardsFor(progress, levelNumber()));

    // The level draws its refills, re-deals, new items, move bonus and the specials its
    // rays make from a source of its own, seeded from the shared one as it starts:
    // decorations drawing from the shared source (particles) never change the play.
    level_->ownRandom().seed(
        static_cast<std::uint32_t>(engine::randomInt(0, std::numeric_limits<int>::max())));
    // The level starts from what its file said (the colours dealt as it was read, the
    // cell codes, the blocker codes, the counts); the scene's records are made as views
    // of its cells.
    level_->start(start_);
    ownedTiles_.reserve(isles::kRows * isles::kColumns);
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            cellRecords[r][c] = new Tiles(level_, level_->cell(r, c).kind, r, c);
            ownedTiles_.push_back(cellRecords[r][c]);
        }
    }

    ownedCandies_.reserve(isles::kRows * isles::kColumns);
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            pieceRecords[r][c] = new Candy(level_, r, c);
            ownedCandies_.push_back(pieceRecords[r][c]);
        }
    }

    drawBackground();
    scheduleTick();
}

GameScene::~GameScene() {
    stopTick();
    hints_.found = nullptr;
    if (current == this) {
        current = nullptr;
    }
    releaseOwned(ownedCandies_, pieceRecords);
    releaseOwned(ownedTiles_, cellRecords);
    if (gamePlayLayer == ownLayer_.get()) {
        gamePlayLayer = nullptr;
    }
}

void GameScene::scheduleTick() {
    if (!ownLayer_) {
        return;
    }
    ownLayer_->schedule([this](float dt) { tick(dt); }, isles::kTickInterval,
                        engine::Node::kRepeatForever, isles::kTickInterval, kTickKey);
}

namespace {

bool layerBusy(const engine::Node* layer) {
    // A piece's target flight and an item's arrow bob never hold the board up.
    return layer != nullptr && engine::Director::getInstance()->getActionManager()->anyChildBusy(
                                   layer, {isles::kTagTargetFlight, isles::kTagItemArrowBob});
}

} // namespace

bool GameScene::isBoardBusy() {
    return current != nullptr && layerBusy(current->gamePlayLayer);
}

bool GameScene::isBoardStill() const {
    if (gamePlayLayer == nullptr) {
        return true;
    }
    const int pending = int(gamePlayLayer->getNumberOfRunningActions()) -
                        int(gamePlayLayer->getNumberOfRunningActionsByTag(isles::kTagBonusFiring));
    return pending == 0 && !layerBusy(gamePlayLayer) && !gravityGoAhead;
}

void GameScene::stopTick() {
    if (ownLayer_) {
        ownLayer_->unschedule(kTickKey);
    }
}

void GameScene::tick(float) {
    // Keep this level and every child alive for the whole call, whatever the steps
    // below remove.
    engine::RefPtr<GameScene> self(this);
    if (layerBusy(ownLayer_.get())) {
        return; // the check removes nothing: no need to hold the children for it
    }
    // The holding list reuses one buffer from tick to tick (taken, not shared, should a
    // step below ever tick again).
    std::vector<engine::RefPtr<engine::Node>> snapshot = std::move(tickHold_);
    if (ownLayer_) {
        snapshot.assign(ownLayer_->getChildren().begin(), ownLayer_->getChildren().end());
    }
    // The level resolves one step of the still board (detect, refill, clear) and the
    // scene shows it; gravity runs once its go-ahead is up.
    level().resolveStep(events());
    if (gravityGoAhead) {
        runGravityPass();
        gravityGoAhead = false;
    }
    ++idleTicks;
    if (idleTicks == isles::kIdleTicksForCheck && isLevelActive) {
        if (levelEnd_.mustWaitForTheBoard()) {
            // The last move's falls, item collections or cascade may still complete the
            // targets, and they change the moves a hint search would find: the check
            // comes on the first still tick with nothing under way.
            --idleTicks;
        } else {
            levelEnd_.check();
            idleTicks = 0;
        }
    }
    snapshot.clear();
    tickHold_ = std::move(snapshot);
}

namespace {

// A level whose scene is being faded out (or whose replacement has been asked for)
// still ticks until the fade ends, but no longer owns the input: switching it off then
// would leave the next scene without input for good.
bool levelIsLeaving() {
    const GameScene* level = GameScene::current;
    if (level == nullptr || level->root == nullptr || level->root->getParent() == nullptr) {
        return false;
    }
    const engine::Director* director = engine::Director::getInstance();
    return director->getRunningScene() != level->root->getParent() || director->isInTransition();
}

} // namespace

void GameScene::setInputEnabled(bool on) {
    if (!on && levelIsLeaving()) {
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

bool GameScene::isInputEnabled() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

void GameScene::endGesture() {
    if (current != nullptr) {
        current->boardTouch_.endGesture();
    }
}

void GameScene::playEffect(const isles::PlayerSettings& settings, const std::string& file) {
    if (!settings.soundOn) {
        return;
    }
    // Pan 0 is the centre: both ears, as the music plays.
    engine::Audio::get().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
