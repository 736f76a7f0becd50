// The gameplay root: reads the level when made, builds the level's GameScene when the
// scene's entry transition has finished (or goes back to level selection when the
// level could not be read), owns the touch and key listeners and answers the back key.
// The three touch handlers live with the swipe input (root_touch.cpp).
#include "game/core/controller.h"

#include "game/core/board_pictures.h"
#include "game/core/effect_preload.h"
#include "game/core/game_scene.h"
#include "game/core/navigation.h"
#include "game/core/utility.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/engine/texture_prefetch.h"
#include "platform/render/texture_decoding.h"

#include <cstdio>
#include <new>
#include <optional>
#include <utility>

int Controller::levelNo = 0;
LevelFileSequence Controller::levelFiles;
Controller* Controller::latest_ = nullptr;

namespace {

constexpr float kBackFade = 0.5f;
constexpr float kUnreadableLevelFade = 0.2f;

} // namespace

engine::Scene* Controller::createScene(isles::PlayerProgress& progress,
                                       isles::PlayerSettings& settings) {
    engine::Scene* scene = engine::Scene::create();
    auto* rootNode = new (std::nothrow) Controller(progress, settings);
    if (!rootNode) {
        return scene;
    }
    if (rootNode->init()) {
        scene->addChild(rootNode);
    }
    rootNode->release();
    return scene;
}

Controller::Controller(isles::PlayerProgress& progress, isles::PlayerSettings& settings)
    : progress_(progress), settings_(settings) {
    boardScene = nullptr;
    char path[64];
    std::snprintf(path, sizeof path, "%s%d.json", "Level/", levelNo);
    GameScene::currentLevelNumber = levelNo;
    // A level still on screen (fading out) stops resolving its board: the next level's
    // file is read now, and its board offset takes effect at once.
    if (GameScene::current) {
        GameScene::current->stopTick();
    }
    if (const std::optional<LevelFile> file = levelFiles.read(path, levelNo)) {
        // A file without an offset keeps the one in effect.
        if (file->boardOffset) {
            Utility::boardOffset = *file->boardOffset;
        }
        levelStart_ = levelFiles.levelStart();
    }
    if (levelStart_ && engine::Director::getInstance()->areFramesDrawn()) {
        // The fade in takes longer than these decodes: the frame that builds the board
        // then finds its pictures ready instead of stalling on them.
        const bool cards = !introCardsFor(progress_, levelNo).empty();
        std::vector<engine::Texture2D*> pictures = isles::boardPictures(cards);
        const std::vector<engine::Texture2D*> particles = isles::effectParticlePictures();
        pictures.insert(pictures.end(), particles.begin(), particles.end());
        boardPictures_.assign(pictures.begin(), pictures.end());
        engine::decodeTexturesInBackground(pictures);
    }
    latest_ = this;
}

std::vector<model::Mechanic> Controller::introCardsFor(const isles::PlayerProgress& progress,
                                                       int level) {
    if (progress.starsOf(level) != 0) {
        return {};
    }
    return levelFiles.firstAppearances().introducedBy(level);
}

Controller::~Controller() {
    // The board goes first: its destruction stops the tick and releases the records.
    if (boardScene) {
        GameScene* board = boardScene;
        boardScene = nullptr;
        board->release();
    }
    removeAllChildren();
    // A root that fades out while the next level's root is already set up must not
    // take that level's board offset away.
    if (latest_ == this) {
        latest_ = nullptr;
        Utility::boardOffset = 0;
    }
}

bool Controller::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("gameplay");
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void Controller::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    if (boardScene) {
        return; // the board is built once
    }
    engine::Director* director = engine::Director::getInstance();
    if (!levelStart_) {
        // Nothing was read for this level: there is no board to build.
        engine::logf("Level %d could not be loaded; back to level selection", levelNo);
        director->replaceScene(engine::TransitionFade::create(
            kUnreadableLevelFade, isles::sceneFor(isles::Destination::LevelSelection)));
        return;
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
    const std::vector<engine::Texture2D*> effects = isles::preloadLevelEffects();
    boardScene = new GameScene(this, *levelStart_, progress_, settings_);
    levelFiles.dropBoard();
    engine::logDebug("Level " + std::to_string(levelNo) + ": the board is drawn");
    boardScene->drawBoard();
    // The board's pictures and the effects' are decoded now, side by side, rather than
    // one by one in the frames that first draw them; the menus' atlases go back to their
    // files until a menu shows again.
    engine::decodeTexturesDrawnBy(this, effects);
    boardPictures_.clear(); // the board's nodes hold the ones it shows
    engine::TextureCache::getInstance()->unloadPicturesNoNodeHolds(effects);
}

namespace {

// The rows and columns an arrow key moves the board's cursor by.
std::optional<std::pair<int, int>> cursorStep(engine::KeyCode key) {
    switch (key) {
    case engine::KeyCode::Left:
        return std::pair{0, -1};
    case engine::KeyCode::Right:
        return std::pair{0, 1};
    case engine::KeyCode::Up:
        return std::pair{1, 0};
    case engine::KeyCode::Down:
        return std::pair{-1, 0};
    default:
        return std::nullopt;
    }
}

} // namespace

void Controller::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    // Keyboard play: the arrows move the board's cursor, Enter or Space clicks on it.
    // Under the pause panel (the level stands still) the board hears no key, as it
    // hears no touch under the panel's shade.
    if (boardScene != nullptr && !engine::Director::getInstance()->isPaused()) {
        BoardTouch& board = boardScene->boardTouch();
        if (const std::optional<std::pair<int, int>> step = cursorStep(key)) {
            playerActed();
            return board.moveCursor(step->first, step->second);
        }
        if (key == engine::KeyCode::Enter || key == engine::KeyCode::Space) {
            playerActed();
            if (board.cursor() && !board.swapLocked()) {
                board.selectAtCursor();
                boardClicked();
                GameScene::endGesture();
            }
            return;
        }
    }
    if (key != engine::KeyCode::Back) {
        return;
    }
    event->stopPropagation();
    Utility::boardOffset = 0;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
        kBackFade, isles::sceneFor(isles::Destination::LevelSelection)));
}
