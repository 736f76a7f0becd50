#include "menus/game_application.h"

#include "game/core/controller.h"
#include "game/levelend/progress_store.h"
#include "game/levelend/sound_settings.h"
#include "menus/island_page_view.h"
#include "menus/loading.h"
#include "platform/assets/file_utils.h"
#include "platform/engine/director.h"
#include "platform/store/key_value_store.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1136.0f;
constexpr double kFrameInterval = 1.0 / 60.0;
// The window's title.
constexpr const char* kViewName = "Sweet Isles";

GameApplication::ViewFactory& viewFactory() {
    static GameApplication::ViewFactory factory;
    return factory;
}

int& startLevel() {
    static int level = 0;
    return level;
}

engine::View* makeView(const std::string& name) {
    if (viewFactory()) {
        return viewFactory()(name);
    }
    auto* view = new engine::View();
    view->setViewName(name);
    return view;
}

// Launching twice in one process (tests do) must not stack the same path twice.
void appendSearchPath(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const auto& paths = files->getSearchPaths();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        files->addSearchPath(path, false);
    }
}

} // namespace

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        engine::View* view = makeView(kViewName);
        if (view == nullptr) {
            return false;
        }
        director->setOpenGLView(view);
        view->release();
    }
    director->setDisplayStats(false);
    director->getOpenGLView()->setFrameStatisticsDisplay(false);
    director->setAnimationInterval(kFrameInterval);
    appendSearchPath("res");
    appendSearchPath("res/panelccs");
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                      engine::ResolutionPolicy::NoBorder);
    // The sound switch and volumes as the player left them; switched off, even the
    // result panels' star sounds, which ignore the switch, are silent.
    isles::loadSettings(settings_);
    isles::applyVolumes(settings_);
    director->runWithScene(Loading::createScene([this] { return createSceneAfterLoading(); }));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    // A phone may end a program in the background without a word: the last save must be
    // on the disk before this call-in returns.
    engine::KeyValueStore::getInstance()->finishWrites();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

void GameApplication::setViewFactory(ViewFactory factory) {
    viewFactory() = std::move(factory);
}

void GameApplication::setStartLevel(int level) {
    startLevel() = std::max(0, level);
}

int GameApplication::getStartLevel() {
    return startLevel();
}

engine::Scene* GameApplication::createSceneAfterLoading() {
    if (startLevel() > 0) {
        // Straight into play: the menus that load the saved progress are skipped.
        isles::loadProgress(progress_);
        Controller::levelNo = startLevel();
        return Controller::createScene(progress_, settings_);
    }
    return IslandPageView::createScene(progress_, settings_);
}
