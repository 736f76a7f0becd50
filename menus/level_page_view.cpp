// Level selection: reloads the stored stars and scores, lays the island's 48 level
// buttons out on three pages, follows page turns with the page marker, starts a chosen
// level and goes back to the world map on the back key.
#include "menus/level_page_view.h"

#include "game/core/constants.h"
#include "game/core/controller.h"
#include "game/core/level_read_from_json.h"
#include "game/core/rirev_izova.h"
#include "game/core/utility.h"
#include "menus/island_page_view.h"
#include "platform/assets/texture_cache.h"
#include "platform/audio/audio.h"
#include "platform/engine/director.h"
#include "platform/engine/log.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"
#include "platform/nodes/sprite.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/page_view.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace {

constexpr int kGridSide = 4;
constexpr int kMaxStars = 3;
constexpr float kButtonScale = 0.8f;
constexpr float kShiftRight = 0.06f; // of the visible width
constexpr float kLevelFade = 0.2f;
constexpr float kBackFade = 0.5f;
constexpr float kNumberSize = 35.0f;
constexpr int kNumberZ = 2;
constexpr float kDotSpacing = 60.0f;
const engine::Vec2 kSnowAt{340, 1050};

// Reads one piece of a list like strtol: blanks, an optional sign, then digits up to
// the first other character; no digits read 0. Values beyond int saturate.
int readPiece(const std::string& text, std::size_t begin, std::size_t end) {
    std::size_t i = begin;
    while (i < end && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < end && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

void parseList(const std::string& text, std::array<int, isles::kLevelCount>& out) {
    std::size_t index = 0;
    std::size_t begin = 0;
    while (begin < text.size() && index < out.size()) {
        std::size_t comma = text.find(',', begin);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        out[index++] = readPiece(text, begin, end);
        if (comma == std::string::npos) {
            break;
        }
        begin = comma + 1; // nothing after a last comma makes no piece
    }
}

// The page (0-based) holding the highest of `unlocked` buttons shown unlocked on the
// island: -1 when none is, which the page view ignores.
long pageOfHighestUnlocked(int unlocked) {
    return unlocked / LevelPageView::kButtonsPerPage -
           (unlocked % LevelPageView::kButtonsPerPage == 0 ? 1 : 0);
}

} // namespace

void LevelPageView::stringtoarrayforstars(const std::string& text) {
    parseList(text, RirevIzova::no_of_stars);
}

void LevelPageView::stringtoarrayforscores(const std::string& text) {
    parseList(text, RirevIzova::bestScores);
}

engine::Scene* LevelPageView::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<LevelPageView>()) {
        scene->addChild(layer);
    }
    return scene;
}

LevelPageView::~LevelPageView() {
    // No texture cache work while the engine itself goes away.
    if (engine::Director::peekInstance() != nullptr) {
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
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

    RirevIzova::no_of_stars.fill(0);
    RirevIzova::bestScores.fill(0);
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    stringtoarrayforstars(store->getStringForKey("StarValues", ""));
    stringtoarrayforscores(store->getStringForKey("BestScores", ""));

    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    pageView = engine::ui::PageView::create();
    pageView->setTouchEnabled(true);
    pageView->setAnchorPoint({0, 0});
    pageView->setContentSize(director->getWinSize());
    pageView->setBackGroundImage("res/worldbg.jpg");

    const int first = IslandPageView::levelNumberOpenValue;
    const int unlocked = IslandPageView::unlockLevelNumber;
    int shownUnlocked = 0;
    for (int p = 0; p < kPages; ++p) {
        engine::Node* page = engine::Node::create();
        page->setContentSize(director->getWinSize());
        for (int i = 0; i < kGridSide; ++i) {
            for (int j = 0; j < kGridSide; ++j) {
                const int n = first + kButtonsPerPage * p + kGridSide * i + j + 1;
                const bool open = n <= unlocked;
                char frame[32];
                if (open) {
                    int stars =
                        n >= 1 && n <= isles::kLevelCount ? RirevIzova::no_of_stars[n - 1] : 0;
                    if (stars < 0 || stars > kMaxStars) {
                        engine::logf("Progress: level %d has %d stars stored; shown with none", n,
                                     stars);
                        stars = 0;
                    }
                    std::snprintf(frame, sizeof frame, "levelpage_%d.png", stars);
                } else {
                    std::snprintf(frame, sizeof frame, "lockbtn.png");
                }
                const engine::Vec2 at = Utility::get_X_and_Y(8 - 2 * i, 2 * j) +
                                        engine::Vec2(kShiftRight * visible.width, 0);
                engine::ui::Button* button = engine::ui::Button::create(
                    frame, "", "", engine::ui::Widget::TextureResType::Plist);
                if (button != nullptr) {
                    button->setSwallowTouches(true);
                    button->setAnchorPoint({0.5f, 0.5f});
                    button->setScale(kButtonScale);
                    button->setPosition(at);
                    button->addClickEventListener([this, n](engine::Ref*) { levelClicked(n); });
                    page->addChild(button);
                    levelButtons[static_cast<std::size_t>(n - first - 1)] = button;
                }
                if (open) {
                    if (engine::Label* number = engine::Label::createWithTTF(
                            std::to_string(n), "fonts/ariblk.ttf", kNumberSize)) {
                        number->setTextColor(engine::Color4B(0, 0, 0, 255));
                        number->setAnchorPoint({0.5f, 0.5f});
                        number->setPosition(at);
                        page->addChild(number, kNumberZ);
                    }
                    ++shownUnlocked;
                }
            }
        }
        pageView->addPage(page);
    }
    pageView->scrollToPage(pageOfHighestUnlocked(shownUnlocked));
    addChild(pageView);

    for (int k = 0; k < kPages; ++k) {
        engine::Sprite* dot = engine::Sprite::create("res/bgs/radiobtn1.png");
        if (dot != nullptr) {
            dot->setPosition(origin.x + 0.4f * visible.width + kDotSpacing * float(k),
                             origin.y + 0.2f * visible.height);
            addChild(dot);
        }
        pageDots[static_cast<std::size_t>(k)] = dot;
    }
    pageMarker = engine::Sprite::create("res/bgs/radiobtn2.png");
    if (pageMarker != nullptr) {
        pageMarker->setPosition(origin.x + 0.4f * visible.width, origin.y + 0.2f * visible.height);
        pageView->addEventListener(
            [this, origin, visible](engine::Ref*, engine::ui::PageView::EventType type) {
                const long k = pageView->getCurrentPageIndex();
                if (type != engine::ui::PageView::EventType::TurningPage || k < 0 || k >= kPages) {
                    return;
                }
                pageMarker->setPosition(origin.x + 0.4f * visible.width + kDotSpacing * float(k),
                                        origin.y + 0.2f * visible.height);
            });
        addChild(pageMarker);
    }

    if (engine::ParticleSystem* snow =
            engine::ParticleSystem::create("res/particle/Map_Snow.plist")) {
        snow->setPosition(kSnowAt);
        addChild(snow);
    }
    return true;
}

void LevelPageView::levelClicked(int n) {
    if (n > isles::kLevelCount || n > IslandPageView::unlockLevelNumber) {
        return;
    }
    Controller::levelNo = n;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kLevelFade, Controller::createScene()));
    if (IslandPageView::soundVolume) {
        engine::Audio::get().playBackgroundMusic("res/sound/game.mp3", true);
    }
}

void LevelPageView::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back) {
        return;
    }
    event->stopPropagation();
    engine::Director::getInstance()->resume();
    LevelReadFromJson::drawing_Gap = 0;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kBackFade, IslandPageView::createScene()));
}
