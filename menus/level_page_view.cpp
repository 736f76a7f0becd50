// Level selection: reloads the stored stars and scores, lays the island's 48 level
// buttons out on three pages, follows page turns with the page marker, starts a chosen
// level and goes back to the world map on the back key.
#include "menus/level_page_view.h"

#include "game/core/constants.h"
#include "game/core/controller.h"
#include "game/core/utility.h"
#include "game/levelend/progress_store.h"
#include "menus/island_page_view.h"
#include "platform/assets/texture_cache.h"
#include "platform/audio/audio.h"
#include "platform/engine/director.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/page_view.h"

#include <cstdio>

namespace {

// Its square has to equal kButtonsPerPage (4 * 4 = 16): the level number steps by kGridSide per
// row but by kButtonsPerPage per page, so a mismatch would skip or repeat levels.
constexpr int kGridSide = 4;
constexpr float kButtonScale = 0.8f;
constexpr float kShiftRight = 0.06f; // of the visible width
constexpr float kLevelFade = 0.2f;
constexpr float kBackFade = 0.5f;
constexpr float kNumberSize = 35.0f;
constexpr int kNumberZ = 2;
const engine::Color4B kOpenNumber{0, 0, 0, 255};
const engine::Color4B kLockedNumber{130, 126, 140, 255};
constexpr float kDotSpacing = 60.0f;
const engine::Vec2 kSnowAt{340, 1050};

// The page (0-based) holding the highest of `unlocked` buttons shown unlocked on the
// island: -1 when none is, which the page view ignores.
long pageOfHighestUnlocked(int unlocked) {
    // The remainder test keeps a full page from counting as the next one: 16 gives 1 - 1 = 0, 17
    // gives 1 - 0 = 1, 48 gives 3 - 1 = 2, and 0 gives 0 - 1 = -1.
    return unlocked / LevelPageView::kButtonsPerPage -
           (unlocked % LevelPageView::kButtonsPerPage == 0 ? 1 : 0);
}

} // namespace

void LevelPageView::stringtoarrayforstars(const std::string& text,
                                          isles::PlayerProgress& progress) {
    isles::parseProgressList(text, progress.stars, isles::kStarValuesKey);
}

void LevelPageView::stringtoarrayforscores(const std::string& text,
                                           isles::PlayerProgress& progress) {
    isles::parseProgressList(text, progress.bestScores, isles::kBestScoresKey);
}

engine::Scene* LevelPageView::createScene(isles::PlayerProgress& progress,
                                          isles::PlayerSettings& settings) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new LevelPageView(progress, settings);
    if (layer->init()) {
        scene->addChild(layer);
    }
    // Drops the reference that new gave; once added, the layer lives on through the scene. After a
    // failed init nothing else holds it, and the caller gets an empty scene.
    layer->release();
    return scene;
}

LevelPageView::LevelPageView(isles::PlayerProgress& progress, isles::PlayerSettings& settings)
    : progress_(progress), settings_(settings) {}

LevelPageView::~LevelPageView() {
    // No texture cache work while the engine itself goes away.
    if (engine::Director::peekInstance() != nullptr) {
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
}

void LevelPageView::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Done only after the transition, because until then the outgoing scene is still drawn and its
    // nodes hold their pictures.
    engine::TextureCache::getInstance()->unloadPicturesNoNodeHolds({});
}

bool LevelPageView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("levelselect");
    engine::Director* director = engine::Director::getInstance();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Clears both arrays, then reads them back; damaged counts come back as 0.
    isles::loadStarsAndScores(progress_);

    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    pageView = engine::ui::PageView::create();
    pageView->setTouchEnabled(true);
    pageView->setAnchorPoint({0, 0});
    pageView->setContentSize(director->getWinSize());
    pageView->setBackGroundImage("res/worldbg.jpg");

    // Offset of this island in the game-wide numbering: with 48 here the buttons run from level 49
    // to 96.
    const int first = progress_.levelsBeforeOpenIsland;
    const int unlocked = progress_.unlockedLevel;
    // Counts open levels on this island alone, since unlockedLevel counts across all islands and
    // can't pick a page directly.
    int shownUnlocked = 0;
    for (int p = 0; p < kPages; ++p) {
        engine::Node* page = engine::Node::create();
        page->setContentSize(director->getWinSize());
        for (int i = 0; i < kGridSide; ++i) {
            for (int j = 0; j < kGridSide; ++j) {
                // Game-wide level number, counted from 1. With first = 48, the second page (p =
                // 1), i = 2 and j = 3 give 48 + 16 + 8 + 3 + 1 = 76.
                const int n = first + kButtonsPerPage * p + kGridSide * i + j + 1;
                const bool open = n <= unlocked;
                char frame[32];
                if (open) {
                    // Relies on the stars having been reloaded above; the frame is chosen once
                    // here and is not refreshed later.
                    int stars = progress_.starsOf(n);
                    // Only frames for 0 to 3 stars exist.
                    if (stars < 0 || stars > isles::kMaxStars) {
                        stars = 0;
                    }
                    std::snprintf(frame, sizeof frame, "levelpage_%d.png", stars);
                } else {
                    std::snprintf(frame, sizeof frame, "lockbtn.png");
                }
                // Buttons sit on every second cell: i = 0..3 uses rows 8, 6, 4, 2 and j = 0..3
                // uses columns 0, 2, 4, 6. The whole grid then moves right by 6% of the visible
                // width.
                const engine::Vec2 at = Utility::cellCentre(8 - 2 * i, 2 * j) +
                                        engine::Vec2(kShiftRight * visible.width, 0);
                // Plist means the name is looked up among the atlas frames, not as a picture file
                // of its own.
                engine::ui::Button* button = engine::ui::Button::create(
                    frame, "", "", engine::ui::Widget::TextureResType::Plist);
                if (button != nullptr) {
                    button->setSwallowTouches(true);
                    button->setAnchorPoint({0.5f, 0.5f});
                    button->setScale(kButtonScale);
                    button->setPosition(at);
                    // n is captured by value, so each button keeps its own level. Locked buttons
                    // get the handler too; levelClicked turns them away.
                    button->addClickEventListener([this, n](engine::Ref*) { levelClicked(n); });
                    page->addChild(button);
                    // Back to a 0-based place on the island: level 76 with first = 48 lands in
                    // slot 27.
                    levelButtons[static_cast<std::size_t>(n - first - 1)] = button;
                }
                // A locked level shows its number too, greyed, so the way ahead reads.
                if (engine::Label* number = engine::Label::createWithTTF(
                        std::to_string(n), "fonts/ariblk.ttf", kNumberSize)) {
                    number->setTextColor(open ? kOpenNumber : kLockedNumber);
                    number->setAnchorPoint({0.5f, 0.5f});
                    number->setPosition(at);
                    page->addChild(number, kNumberZ);
                }
                // Counted outside the button and label checks, so a missing picture or font
                // doesn't change the page that opens.
                if (open) {
                    ++shownUnlocked;
                }
            }
        }
        pageView->addPage(page);
    }
    // For example, first = 48 and unlockedLevel = 70 leave 22 open levels here, which opens page
    // 1, the second one.
    const long shownPage = pageOfHighestUnlocked(shownUnlocked);
    pageView->scrollToPage(shownPage);
    addChild(pageView);

    // Captures by value because the page listener keeps a copy that runs long after init has
    // returned. On a visible width of 720 with origin 0 the dots stand at x = 288, 348 and 408.
    auto dotAt = [origin, visible](long k) {
        return engine::Vec2(origin.x + 0.4f * visible.width + kDotSpacing * float(k),
                            origin.y + 0.2f * visible.height);
    };
    for (int k = 0; k < kPages; ++k) {
        engine::Sprite* dot = engine::Sprite::create("res/bgs/radiobtn1.png");
        if (dot != nullptr) {
            dot->setPosition(dotAt(k));
            addChild(dot);
        }
        pageDots[static_cast<std::size_t>(k)] = dot;
    }
    // Created and added after the dots so that it is drawn on top of the one it marks.
    pageMarker = engine::Sprite::create("res/bgs/radiobtn2.png");
    if (pageMarker != nullptr) {
        // The marker shows the page the selection opens on, then follows the turns.
        pageMarker->setPosition(dotAt(shownPage));
        // Registered only when the marker exists, so the handler can use pageMarker without a null
        // check.
        pageView->addEventListener(
            [this, dotAt](engine::Ref*, engine::ui::PageView::EventType type) {
                const long k = pageView->getCurrentPageIndex();
                // Other page view events and indexes without a dot leave the marker where it is.
                if (type != engine::ui::PageView::EventType::TurningPage || k < 0 || k >= kPages) {
                    return;
                }
                pageMarker->setPosition(dotAt(k));
            });
        addChild(pageMarker);
    }

    if (engine::ParticleSystem* snow =
            engine::ParticleSystem::create("res/particle/Map_Snow.plist")) {
        // A fixed point, unlike the dots, which follow the visible size and origin. Being added
        // last, the snow falls in front of the pages.
        snow->setPosition(kSnowAt);
        addChild(snow);
    }
    return true;
}

void LevelPageView::levelClicked(int n) {
    // The level count is checked separately, so an unlockedLevel beyond the last level still can't
    // start one that doesn't exist.
    if (n > isles::kLevelCount || n > progress_.unlockedLevel) {
        return;
    }
    // The controller's createScene takes no level number, so the choice travels through this
    // static and must be set before the scene is built.
    Controller::levelNo = n;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kLevelFade, Controller::createScene(progress_, settings_)));
    // With the sound off no track is requested here, and the level starts all the same.
    if (settings_.soundOn) {
        engine::Audio::get().playBackgroundMusic("res/sound/game.mp3", true);
    }
}

void LevelPageView::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back) {
        return;
    }
    // Keeps this key press from reaching further listeners; on the world map the same key closes
    // the game.
    event->stopPropagation();
    // A paused director would not advance the fade to the map.
    engine::Director::getInstance()->resume();
    // This offset is static and outlives the screen, so it is put back to 0 before the map is
    // built.
    Utility::boardOffset = 0;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
        kBackFade, IslandPageView::createScene(progress_, settings_)));
}
