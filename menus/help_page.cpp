// The help page's background, its scrolling strip of pictures and tutorial cards, its
// back button and back key, and the empty main page it leads to.
#include "menus/help_page.h"

#include "game/core/navigation.h"
#include "game/tutorial/mechanic_cards.h"
#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Builds a self-contained scene around one layer whose init() assembles everything: a fixed
// background, a sideways scroll view and a button that stays put above it. Pictures and cards go
// into the scroll view's container, so they move with the strip, while the button is a child of
// the layer. Slot positions and strip width come from the same constants and have to change
// together. The button and the key both end in leave(), which picks the next scene from backTo.
constexpr int kBackgroundZ = 1;
constexpr int kStripZ = 2;
// Orders things inside the strip's container, so it does not compete with the background, strip
// and button values, which order the layer's own children.
constexpr int kPictureZ = 3;
// The background is drawn from a range of one picture.
constexpr int kFirstBackground = 12;
constexpr int kLastBackground = 12;
constexpr int kBackButtonZ = 4;
const engine::Size kViewSize{768, 1136};
// Every picture and card stands at least this far from the strip's ends.
constexpr float kMargin = 40.0f;
constexpr float kPictureStep = 260.0f; // a picture is 240 wide
constexpr float kPictureY = 0.74f;     // of the visible height
// The cards in two rows under the pictures, as many columns as it takes.
constexpr float kCardScale = 0.8f;
constexpr float kCardGapX = 30.0f;
constexpr std::array<float, 2> kCardRowY = {0.46f, 0.22f};
constexpr float kBackButtonScale = 0.7f;
const engine::Vec2 kBackButtonAt{0.1f, 0.93f}; // of the visible area

struct Picture {
    const char* frame;
};
constexpr std::array<Picture, 6> kPictures = {{
    {"hint_3.png"},
    {"hint_4.png"},
    {"hint_5.png"},
    {"hint_tl.png"},
    {"hint_special.png"},
    {"hint_ice.png"},
}};

// Rounds up, so an odd count still fits in two rows: 7 or 8 mechanics both give 4 columns. This
// keeps i / kCardColumns at 0 or 1, the only valid indexes into kCardRowY.
constexpr int kCardColumns = (model::kMechanicCount + 1) / 2;

// The wider of the two bands decides how far the strip scrolls. Six pictures need 80 + 260 * 5 +
// 240 = 1620; four card columns need 80 + 4 * 480 + 3 * 30 = 2090, so the cards would win. The 240
// is the last picture's own width, which the steps between left edges do not cover.
float stripWidth() {
    const float pictures = kMargin * 2.0f + kPictureStep * float(kPictures.size() - 1) + 240.0f;
    const float cards = kMargin * 2.0f + float(kCardColumns) * isles::kCardWidth * kCardScale +
                        float(kCardColumns - 1) * kCardGapX;
    return std::max(pictures, cards);
}

} // namespace

engine::Scene* HelpPage::createScene(BackTo back) {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<HelpPage>()) {
        // Setting this after the layer is made is early enough, because backTo is read when
        // leave() runs and not while the page is built.
        layer->backTo = back;
        scene->addChild(layer);
    }
    return scene;
}

bool HelpPage::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("help");
    engine::Director* director = engine::Director::getInstance();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode k, engine::Event* e) { onKeyReleased(k, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    char background[32];
    std::snprintf(background, sizeof background, "%s%d.png", "bgs",
                  engine::randomInt(kFirstBackground, kLastBackground));
    if (engine::Sprite* bg = engine::Sprite::create(background)) {
        bg->setName("background");
        bg->setPosition(origin + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f));
        addChild(bg, kBackgroundZ);
    }

    scrollView = engine::ui::ScrollView::create();
    scrollView->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    scrollView->setAnchorPoint({0, 0});
    scrollView->setPosition({0, 0});
    scrollView->setContentSize(kViewSize);
    // The inner height equals the view's height, which leaves travel in the horizontal direction
    // alone.
    scrollView->setInnerContainerSize({stripWidth(), kViewSize.height});
    addChild(scrollView, kStripZ);

    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kPictures[i].frame);
        if (sprite == nullptr) {
            continue; // the sprite-frame cache has named the missing frame
        }
        // The left edge is the anchor, so the first picture starts exactly at the margin and each
        // later one 260 further right, with 20 between neighbours.
        sprite->setAnchorPoint({0, 0.5f});
        sprite->setPosition(origin.x + kMargin + kPictureStep * float(i),
                            origin.y + kPictureY * visible.height);
        scrollView->addToContainer(sprite, kPictureZ);
    }
    // Every tutorial card a level may show, to read again at leisure.
    const float cardWidth = isles::kCardWidth * kCardScale;
    for (int i = 0; i < model::kMechanicCount; ++i) {
        engine::Node* card = isles::makeMechanicCard(static_cast<model::Mechanic>(i));
        if (card == nullptr) {
            continue;
        }
        // The slot follows from the mechanic's number, so a card that could not be made leaves a
        // gap instead of shifting the rest. With 4 columns, i = 5 lands in column 1, row 1: x = 40
        // + 240 + 510 = 790 from the origin, the 240 being half a card because cards are anchored
        // in the middle.
        const int column = i % kCardColumns;
        const int row = i / kCardColumns;
        card->setScale(kCardScale);
        card->setPosition(origin.x + kMargin + cardWidth * 0.5f +
                              float(column) * (cardWidth + kCardGapX),
                          origin.y + kCardRowY[static_cast<std::size_t>(row)] * visible.height);
        scrollView->addToContainer(card, kPictureZ);
    }

    // Above the strip: the way out a mouse or a finger can take.
    if (engine::ui::Button* back = engine::ui::Button::create(
            "target_home.png", "", "", engine::ui::Widget::TextureResType::Plist)) {
        back->setName("back");
        back->setScale(kBackButtonScale);
        back->setSwallowTouches(true);
        back->setPosition(origin + engine::Vec2(visible.width * kBackButtonAt.x,
                                                visible.height * kBackButtonAt.y));
        back->addClickEventListener([this](engine::Ref*) { leave(); });
        addChild(back, kBackButtonZ);
    }
    return true;
}

void HelpPage::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back) {
        return;
    }
    // Consumes the key before the scene changes, so that one release is not also acted on by
    // another listener.
    event->stopPropagation();
    leave();
}

// Shared exit of the button and the key. The map is reached through the navigation table rather
// than by naming its class here; the zero duration makes the change immediate.
void HelpPage::leave() {
    engine::Scene* next = backTo == BackTo::WorldMap ? isles::sceneFor(isles::Destination::WorldMap)
                                                     : MainPage::createScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.0f, next));
}

engine::Scene* MainPage::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = engine::makeAutoreleased<MainPage>()) {
        scene->addChild(layer);
    }
    return scene;
}

bool MainPage::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("main");
    return true;
}
