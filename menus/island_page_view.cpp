// The world map: the scrolling island picture, the island buttons (clouded while
// locked), the settings drop-down and the back key.
#include "menus/island_page_view.h"

#include "game/core/utility.h"
#include "game/levelend/progress_store.h"
#include "game/levelend/sound_settings.h"
#include "game/levelend/volume_rows.h"
#include "menus/help_page.h"
#include "menus/level_page_view.h"
#include "platform/assets/texture_cache.h"
#include "platform/audio/audio.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"
#include "platform/host/host_bridge.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/scroll_view.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Lays out a tall scroll view with islands, path marks, star totals and a level marker, and puts
// the menu buttons on the layer itself so they stay in place while the map moves. The constructor
// loads the progress, init() derives the highest open island from it, and the clouds and the click
// check both rely on that one value. The menu is driven by menuOpen alone: each click sends the
// buttons the opposite way and shows or removes the volume panel. Progress and settings are
// references shared with the screens opened from here.
constexpr int kIslandCount = 4;
constexpr float kIslandFade = 0.2f;
constexpr float kIslandScale = 0.75f;
constexpr float kMenuScale = 0.75f;
constexpr float kMenuStepSeconds = 0.2f;
constexpr float kMenuStep = 100.0f;
constexpr float kScrollSeconds = 0.5f;

const engine::Size kViewSize{768, 1136};
// The islands, marks and labels are placed in this inner area's coordinates, with y growing
// upwards, so the first island is near the bottom. Adding an island means a taller area, another
// entry in kIslandAt and more path marks.
const engine::Size kInnerSize{768, 2700};
// All the menu buttons start here, stacked on one spot; the step lists below are distances from
// this point.
const engine::Vec2 kMenuAt{600, 1050};
const engine::Vec2 kSnowAt{330, 1050};
const engine::Vec2 kCloudAt{200, 200};

const std::array<engine::Vec2, kIslandCount> kIslandAt = {
    engine::Vec2{484, 351}, {284, 953}, {484, 1556}, {284, 2158}};
const std::array<engine::Vec2, 9> kPathMarks = {engine::Vec2{424, 551},
                                                {384, 651},
                                                {284, 701},
                                                {304, 1151},
                                                {384, 1251},
                                                {484, 1301},
                                                {424, 1751},
                                                {384, 1851},
                                                {284, 1901}};

// The distances of each drop-down button's steps, opening downwards; closing runs
// the same steps upwards.
const std::vector<float> kSoundSteps{kMenuStep};
const std::vector<float> kRateSteps{kMenuStep, kMenuStep};
const std::vector<float> kShareSteps{kMenuStep, kMenuStep, kMenuStep};
// The double last step takes this button from y = 850 to 650 in the time the share button goes
// from 850 to 750, so both arrive after 0.6 seconds.
const std::vector<float> kPrivacySteps{kMenuStep, kMenuStep, 2 * kMenuStep};
// The help button opens one step below privacy, at y = 550.
const std::vector<float> kHelpSteps{kMenuStep, kMenuStep, 2 * kMenuStep, kMenuStep};
constexpr float kHelpFade = 0.2f;

constexpr const char* kFont = "fonts/ariblk.ttf";
constexpr const char* kVolumePanelName = "volumes";
const engine::Vec2 kVolumePanelAt{384.0f, 380.0f};
const engine::Vec2 kVolumePanelScale{1.22f, 0.5f};
const engine::Color4B kPanelInk{120, 30, 95, 255};
const engine::Color4B kMapInk{255, 255, 255, 255};
const engine::Vec2 kStarsBelowIsland{0.0f, -150.0f};
constexpr float kStarsLabelGap = 60.0f; // the star's centre, left of the middle
constexpr float kStarScale = 1.4f;
constexpr float kStarsTextSize = 32.0f;
const engine::Vec2 kMarkerAboveIsland{0.0f, 130.0f};
constexpr float kMarkerTextSize = 30.0f;
// The marker rises by this much and sinks by the same amount, so a full round of 1.2 seconds ends
// where it began and the marker does not drift however long the map is open.
constexpr float kBob = 12.0f;
constexpr float kBobSeconds = 0.6f;

// Turns a list of distances into moves played one after another, each taking 0.2 seconds whatever
// its length. The sign gives the direction: -1 lowers the button, 1 raises it. For the help
// button, -1 gives 100 + 100 + 200 + 100 = 500 downwards in 0.8 seconds, from y = 1050 to 550. A
// button whose picture was missing is null and is passed over.
void runSteps(engine::ui::Button* button, const std::vector<float>& steps, float sign) {
    if (button == nullptr) {
        return;
    }
    std::vector<engine::FiniteTimeAction*> moves;
    for (float step : steps) {
        moves.push_back(engine::MoveBy::create(kMenuStepSeconds, {0, sign * step}));
    }
    button->runAction(engine::Sequence::create(moves));
}

// A drop-down button at the menu's corner; nullptr (logged by the caches) without its
// picture.
engine::ui::Button* addMenuButton(engine::Node* parent, const std::string& image, int z) {
    engine::ui::Button* button = engine::ui::Button::create(image);
    if (button == nullptr) {
        return nullptr;
    }
    button->setSwallowTouches(true);
    button->setScale(kMenuScale);
    button->setPosition(kMenuAt);
    parent->addChild(button, z);
    return button;
}

} // namespace

// Both references are kept, not copied, so their owner has to outlive this layer. Loading here
// rather than later matters because init() reads the unlocked level and the stars straight away.
IslandPageView::IslandPageView(isles::PlayerProgress& progress, isles::PlayerSettings& settings)
    : progress_(progress), settings_(settings) {
    // A damaged stored value comes back within 1..192 (and is logged); the stars are
    // counted per island.
    isles::loadProgress(progress_);
}

IslandPageView::~IslandPageView() {
    // No texture cache work while the engine itself goes away.
    if (engine::Director::peekInstance() != nullptr) {
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
}

void IslandPageView::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Done after the transition and not on entering: while the fade runs, the outgoing screen's
    // nodes can still hold their pictures, and a held picture would not be unloaded.
    engine::TextureCache::getInstance()->unloadPicturesNoNodeHolds({});
}

// The layer starts with the one reference that new gives it. Once the scene has added it, the
// release leaves the scene as its owner; if init() failed, the same release destroys it and the
// caller gets an empty scene, not null.
engine::Scene* IslandPageView::createScene(isles::PlayerProgress& progress,
                                           isles::PlayerSettings& settings) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new IslandPageView(progress, settings);
    if (layer->init()) {
        scene->addChild(layer);
    }
    layer->release();
    return scene;
}

// Turns a 1-based level into a 0-based island. The last level of an island divides evenly and
// would count as the next one, hence the 1 taken off. With 48 levels an island, 1 gives 0, 48
// gives 1 - 1 = 0 and 49 gives 1. An input of 0 gives -1, which leaves no island open.
int IslandPageView::openIslandFor(int unlocked) {
    return unlocked / isles::kLevelsPerIsland - (unlocked % isles::kLevelsPerIsland == 0 ? 1 : 0);
}

bool IslandPageView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("worldmap");
    menuOpen = false;
    engine::Director* director = engine::Director::getInstance();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // Has to come before the island loop, which compares each index with it to decide on the
    // clouds.
    highestOpenIsland = openIslandFor(progress_.unlockedLevel);

    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    scrollView = engine::ui::ScrollView::create();
    scrollView->setDirection(engine::ui::ScrollView::Direction::Vertical);
    scrollView->setContentSize(kViewSize);
    scrollView->setInnerContainerSize(kInnerSize);
    scrollView->setAnchorPoint({0.5f, 0.5f});
    scrollView->setPosition(origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));

    if (engine::Sprite* map = engine::Sprite::create("res/wbg.jpg")) {
        map->setPosition(origin + engine::Vec2(visible.width * 0.5f, visible.height * 1.1f));
        scrollView->addToContainer(map);
    }

    for (int i = 0; i < kIslandCount; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "world%d.png", i + 1);
        engine::ui::Button* island =
            engine::ui::Button::create(frame, frame, "", engine::ui::Widget::TextureResType::Plist);
        if (island == nullptr) {
            continue; // the sprite-frame cache has named the missing frame
        }
        island->setSwallowTouches(true);
        island->setScale(kIslandScale);
        island->setPosition(kIslandAt[static_cast<std::size_t>(i)]);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // Clouded islands get the handler too; islandClicked() is what turns them down.
        island->addClickEventListener([this, i](engine::Ref*) { islandClicked(i); });
        if (i > highestOpenIsland) {
            if (engine::Sprite* cloud =
                    engine::Sprite::createWithSpriteFrameName("island_cloud.png")) {
                cloud->setName("cloud");
                // The cloud is the island's child, so this position is measured within the button
                // and the cloud shrinks with the button's scale.
                cloud->setPosition(kCloudAt);
                island->addChild(cloud);
            }
        }
        scrollView->addToContainer(island, 1);
        // A slot whose button could not be made is not written here, so code that reads islands
        // must expect entries without a button.
        islands[static_cast<std::size_t>(i)] = island;
    }

    // This and the next call add to the scroll view, so they can run only after it has been
    // created. Their z values of 2 and 3 put them above the islands at 1.
    addIslandStars();
    markCurrentLevel();

    addChild(scrollView);
    // Brings the first island into view over half a second, whichever island holds the current
    // level.
    scrollView->scrollToBottom(kScrollSeconds, true);

    // Three marks lie between each pair of neighbouring islands; those at y = 551, 651 and 701,
    // for instance, link the islands at 351 and 953. They are decoration without handlers and look
    // the same whether the next island is open or locked.
    for (const engine::Vec2& at : kPathMarks) {
        if (engine::Sprite* mark = engine::Sprite::create("lvl_btn.png")) {
            mark->setPosition(at);
            scrollView->addToContainer(mark);
        }
    }

    soundButton = addMenuButton(this, isles::soundButtonPicture(settings_), 0);
    if (soundButton != nullptr) {
        soundButton->addClickEventListener([this](engine::Ref*) { toggleSound(); });
    }
    rateButton = addMenuButton(this, "res/ratebtn1.png", 0);
    if (rateButton != nullptr) {
        rateButton->addClickEventListener([](engine::Ref*) { engine::Host::callVoid("rateMe"); });
    }
    shareButton = addMenuButton(this, "res/sharebtn.png", 0);
    if (shareButton != nullptr) {
        shareButton->addClickEventListener(
            [](engine::Ref*) { engine::Host::callVoid("shareApp"); });
    }
    // The music is started here only when the switch is already on, so a player who turned the
    // sound off does not hear it on returning to the map.
    if (settings_.soundOn) {
        engine::Audio::get().playBackgroundMusic("res/sound/menu.mp3", true);
    }
    // Above the drop-down buttons, which hide under it while the menu is closed.
    settingsButton = addMenuButton(this, "setting.png", 2);
    if (settingsButton != nullptr) {
        settingsButton->addClickEventListener([this](engine::Ref*) { moveBtns(); });
    }
    privacyButton = addMenuButton(this, "privacy.png", 0);
    if (privacyButton != nullptr) {
        privacyButton->addClickEventListener(
            [](engine::Ref*) { engine::Host::callVoid("privacyPolicy"); });
    }
    helpButton = addMenuButton(this, "help.png", 0);
    if (helpButton != nullptr) {
        helpButton->addClickEventListener([this](engine::Ref*) { openHelp(); });
    }

    if (engine::ParticleSystem* snow =
            engine::ParticleSystem::create("res/particle/Map_Snow.plist")) {
        snow->setPosition(kSnowAt);
        addChild(snow);
    }
    return true;
}

// Adds up the stars of each island's levels and writes them against the most it can give. Levels
// count from 1, so with 48 an island, the second (i = 1) covers 49 to 96. The totals are read
// once, while the map is built; stars earned later show when a new map scene is made.
void IslandPageView::addIslandStars() {
    for (int i = 0; i < kIslandCount; ++i) {
        int earned = 0;
        for (int n = i * isles::kLevelsPerIsland + 1; n <= (i + 1) * isles::kLevelsPerIsland; ++n) {
            earned += progress_.starsOf(n);
        }
        const engine::Vec2 at = kIslandAt[static_cast<std::size_t>(i)] + kStarsBelowIsland;
        if (engine::Sprite* star = engine::Sprite::create("bgs/star.png")) {
            star->setScale(kStarScale);
            star->setPosition(at - engine::Vec2(kStarsLabelGap, 0.0f));
            scrollView->addToContainer(star, 2);
        }
        const std::string text = std::to_string(earned) + " / " +
                                 std::to_string(isles::kLevelsPerIsland * isles::kMaxStars);
        if (engine::Label* label = engine::Label::createWithTTF(text, kFont, kStarsTextSize)) {
            label->setName("islandStars" + std::to_string(i + 1));
            label->setAnchorPoint({0.0f, 0.5f});
            // The text starts 28 to the right of the star's centre: for an island at x = 284 the
            // star is centred on 224 and the text begins at 252. The left anchor keeps that start
            // fixed however many digits the total has.
            label->setPosition(at - engine::Vec2(kStarsLabelGap - 28.0f, 0.0f));
            label->setTextColor(kMapInk);
            scrollView->addToContainer(label, 2);
        }
    }
}

void IslandPageView::markCurrentLevel() {
    // The newest level, the one to play next, on its island; past the last level there
    // is none left.
    const int current = progress_.unlockedLevel;
    // Taking 1 off first keeps an island's last level on its own island: with 48 levels each, 48
    // gives 47 / 48 = 0 and 49 gives 48 / 48 = 1. A level of 0 would also give 0 here, so the
    // check below tests the level itself as well as the island, before the result is used as an
    // index.
    const int island = (current - 1) / isles::kLevelsPerIsland;
    if (current < 1 || current > isles::kLevelCount || island >= kIslandCount) {
        return;
    }
    // A plain node carries the arrow and the label, so a single action moves both together.
    engine::Node* marker = engine::Node::create();
    marker->setName("currentLevel");
    marker->setPosition(kIslandAt[static_cast<std::size_t>(island)] + kMarkerAboveIsland);
    if (engine::Sprite* arrow = engine::Sprite::create("arrow.png")) {
        marker->addChild(arrow);
    }
    if (engine::Label* label = engine::Label::createWithTTF("Level " + std::to_string(current),
                                                            kFont, kMarkerTextSize)) {
        label->setName("currentLevelNumber");
        label->setTextColor(kMapInk);
        label->setPosition({0.0f, 52.0f});
        marker->addChild(label);
    }
    // A gentle bob draws the eye; the map's play is only ever taps.
    marker->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kBobSeconds, {0.0f, kBob}),
                                  engine::MoveBy::create(kBobSeconds, {0.0f, -kBob})})));
    scrollView->addToContainer(marker, 3);
}

// Repeats the lock check instead of relying on the cloud, which is only a picture and may be
// missing.
void IslandPageView::islandClicked(int island) {
    if (island < 0 || island >= kIslandCount || island > highestOpenIsland) {
        return;
    }
    // Written before the level page is created, because that page is handed the same progress and
    // this says which levels it is about. With 48 levels an island, index 2 gives 96, so its first
    // level is 97.
    progress_.levelsBeforeOpenIsland = island * isles::kLevelsPerIsland;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
        kIslandFade, LevelPageView::createScene(progress_, settings_)));
}

// The direction comes from the state before the click, and showVolumes() gets the state after it.
// Since the moves are relative and each list adds up to the same distance both ways, a quick
// second click still brings the buttons back to the corner: -500 and +500 cancel for the help
// button.
void IslandPageView::moveBtns() {
    // Opening moves down, closing up; moves still running from the last click go on
    // alongside the new ones.
    const float sign = menuOpen ? 1.0f : -1.0f;
    runSteps(soundButton, kSoundSteps, sign);
    runSteps(rateButton, kRateSteps, sign);
    runSteps(shareButton, kShareSteps, sign);
    runSteps(privacyButton, kPrivacySteps, sign);
    runSteps(helpButton, kHelpSteps, sign);
    menuOpen = !menuOpen;
    showVolumes(menuOpen);
}

// Removes the old panel first in either case, so showing it twice cannot stack two panels, and
// each opening builds its rows afresh from the current settings.
void IslandPageView::showVolumes(bool shown) {
    removeChildByName(kVolumePanelName);
    if (!shown) {
        return;
    }
    // Under the open drop-down: the music's and the effects' volumes, as on the pause
    // panel, heard at once and kept in the store.
    engine::Node* panel = engine::Node::create();
    panel->setName(kVolumePanelName);
    // Sits above the settings button at 2 and the drop-down buttons at 0.
    addChild(panel, 3);
    if (engine::Sprite* ground = engine::Sprite::create("res/plainpanel.png")) {
        ground->setPosition(kVolumePanelAt);
        // Only the ground picture is stretched, unevenly in width and height. The rows are added
        // to the unscaled panel and so keep their proportions.
        ground->setScale(kVolumePanelScale.x, kVolumePanelScale.y);
        panel->addChild(ground);
    }
    isles::addVolumeRows(panel, kVolumePanelAt + engine::Vec2(25.0f, 45.0f), settings_, kPanelInk);
}

// Passing WorldMap makes the help page's button and back key return here; its default would lead
// to the empty main page.
void IslandPageView::openHelp() {
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
        kHelpFade, HelpPage::createScene(HelpPage::BackTo::WorldMap)));
}

// The settings change first, because the button's new picture is chosen from them. The switch
// works the same without a button to redraw.
void IslandPageView::toggleSound() {
    isles::switchSound(settings_); // kept in the store for the next run
    if (soundButton != nullptr) {
        soundButton->loadTextureNormal(isles::soundButtonPicture(settings_));
    }
}

void IslandPageView::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back) {
        return;
    }
    event->stopPropagation();
    // The director and the board offset are shared by the whole program and outlive this layer, so
    // both are put back, running and at zero, before the host is asked to close.
    engine::Director::getInstance()->resume();
    Utility::boardOffset = 0;
    engine::Host::callVoid("closeApp");
}
