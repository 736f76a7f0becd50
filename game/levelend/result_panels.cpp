// The win and fail panels that slide in over the board at the end of a level: score,
// stars, fireworks, and the buttons back to the world map or level selection.
#include "game/levelend/level_end.h"

#include "game/core/game_scene.h"
#include "game/core/navigation.h"
#include "game/core/utility.h"
#include "game/levelend/level_end_helpers.h"
#include "game/levelend/progress_store.h"
#include "game/objectives/target_kinds.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/engine/actions.h"
#include "platform/engine/director.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/button.h"

#include <array>
#include <string>

namespace {

// These orders belong to three different parents. The backdrops, result layer, whoops picture and
// fireworks are children of the panels layer, so they draw in the order 3 or 4, 41, 2000, 10000.
// kPanelZ sorts children of the result layer, and kOnPanelZ sorts what hangs on the panel or on a
// button. Compare values only within one parent.
constexpr int kResultLayerZ = 41;
constexpr int kWinBackdropZ = 3;
constexpr int kFailBackdropZ = 4;
constexpr int kPanelZ = 3;
constexpr int kOnPanelZ = 4;
constexpr int kFireworkZ = 10000;
constexpr int kWhoopsZ = 2000;
constexpr float kFireworkScale = 1.1f;
constexpr float kPanelScale = 1.2f;
constexpr float kPanelScoreScale = 1.3f;
// The period of the elastic ease in pop(), not a duration.
constexpr float kStarPeriod = 0.3f;
// Marks the result layer's way out, so that only the first tap leaves.
constexpr int kResultExitTag = 5000;

constexpr const char* kPanelName = "targetwinpanel";
constexpr const char* kBackdropName = "backScreen";
constexpr const char* kHeadingName = "heading";
constexpr const char* kHeadingFont = "fonts/ariblk.ttf";
constexpr float kHeadingSize = 46.0f;
constexpr float kHeadingY = 0.665f;   // of the panel's height
constexpr float kHeadingRoom = 0.86f; // of its width
const engine::Color4B kHeadingInk{120, 30, 95, 255};
constexpr const char* kResultLayerName = "resultLayer";
constexpr const char* kToastFirework = "res/particle/Toast_Firework.plist";
constexpr const char* kCeremonyFirework = "res/particle/Ceremony_Firework.plist";
constexpr const char* kButtonParticle = "res/particle2.plist";

using isles::visibleCentre;

// Does nothing while the sound is off, because switchSound() has paused music and effects already.
// resumeSounds() makes the same check on the way out, so leaving a panel never restarts sound that
// the player switched off.
void pauseSounds(const isles::PlayerSettings& settings) {
    if (settings.soundOn) {
        engine::Audio::get().pauseBackgroundMusic();
        engine::Audio::get().pauseAllEffects();
    }
}

void resumeSounds(const isles::PlayerSettings& settings) {
    if (settings.soundOn) {
        engine::Audio::get().resumeBackgroundMusic();
        engine::Audio::get().resumeAllEffects();
    }
}

// The star sounds are part of the ceremony and ignore the sound switch (its effects
// volume still applies). Centred, as every effect is.
void playStarSound(int n) {
    engine::Audio::get().playEffect("res/sound/final star " + std::to_string(n) + ".ogg", false,
                                    1.0f, 0.0f, 1.0f);
}

// Wraps the sound in an action so that a sequence can play it when the step before it ends, as the
// three-star case does.
engine::FiniteTimeAction* soundCall(int n) {
    return engine::CallFunc::create([n] { playStarSound(n); });
}

// Grows to full size with an elastic bounce while turning once.
engine::FiniteTimeAction* pop(float seconds) {
    // The growing and the turning run side by side, so the whole action lasts `seconds`, not twice
    // that.
    return engine::Spawn::create(
        {engine::EaseElasticInOut::create(engine::ScaleTo::create(seconds, 1.0f), kStarPeriod),
         engine::RotateTo::create(seconds, 360.0f)});
}

// Comes up from below the screen, stretched, and settles at 0.7 (1.2 s).
engine::FiniteTimeAction* entry() {
    // The move (0.8 s) and the stretch (0.4 s) start together and the last scaling adds 0.4 s,
    // which makes the 1.2 s. The ease wraps the whole sequence, not each step. The layer stays at
    // 0.7, so the panel, itself scaled by 1.2, ends up at 0.84 of its picture's size.
    return engine::EaseBackInOut::create(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveTo::create(0.8f, {0.0f, 0.0f}),
                                engine::ScaleTo::create(0.4f, 0.2f, 1.5f)}),
         engine::ScaleTo::create(0.4f, 0.7f)}));
}

// The picture is made when the sequence reaches this step, not when the sequence is built. It goes
// on the panels layer rather than the result layer, so it neither slides nor scales with the panel
// and stays behind when the result layer leaves.
engine::FiniteTimeAction* addBackdrop(engine::Layer* panels, int z) {
    return engine::CallFunc::create([panels, z] {
        engine::Sprite* backdrop = engine::Sprite::create("black.png");
        if (backdrop == nullptr) {
            return;
        }
        backdrop->setPosition(visibleCentre());
        backdrop->setName(kBackdropName);
        panels->addChild(backdrop, z);
    });
}

// The lambda keeps the bare `file` pointer until the step runs seconds later, so pass a string
// that lives as long as the program, such as the constants above. Being on the panels layer, the
// effect is placed in that layer's coordinates and is not shrunk by the panel's scale.
engine::FiniteTimeAction* firework(engine::Layer* panels, const char* file, engine::Vec2 at,
                                   float life) {
    return engine::CallFunc::create([panels, file, at, life] {
        engine::ParticleSystem* fx = engine::ParticleSystem::create(file);
        if (fx == nullptr) {
            return;
        }
        fx->setLife(life);
        fx->setPosition(at);
        fx->setScale(kFireworkScale);
        panels->addChild(fx, kFireworkZ);
    });
}

// Parks the layer 1.2 screen heights below the visible origin: with origin 0 and a height of 1000
// it starts at y = -1200. It stays there until the caller runs entry(), and the caller also has to
// add it to the panels layer.
engine::Layer* buildResultLayer() {
    engine::Layer* layer = engine::Layer::create();
    const auto* director = engine::Director::getInstance();
    layer->setName(kResultLayerName);
    layer->setPosition(
        {0.0f, -(director->getVisibleOrigin().y + 1.2f * director->getVisibleSize().height)});
    return layer;
}

// The panel picture with its heading and the level's score, on the result layer;
// nullptr (logged) when its frame is missing.
engine::Sprite* buildPanel(engine::Layer* resultLayer, int score, const std::string& heading) {
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("win_panel.png");
    if (panel == nullptr) {
        engine::log("Result panel: sprite frame \"win_panel.png\" missing; panel shown empty");
        return nullptr;
    }
    panel->setPosition(visibleCentre());
    panel->setScale(kPanelScale);
    // drawResultStars() finds the panel by this name, so the two uses must stay the same.
    panel->setName(kPanelName);
    resultLayer->addChild(panel, kPanelZ);
    // Children are placed in shares of the unscaled content size; the scales of the panel and the
    // layer then apply to them as well.
    const engine::Size size = panel->getContentSize();
    if (engine::Label* label = engine::Label::createWithBMFont(std::string(isles::kScoreFont),
                                                               std::to_string(score))) {
        label->setScale(kPanelScoreScale);
        label->setPosition({0.5f * size.width, 0.45f * size.height});
        label->setName("panelscore");
        panel->addChild(label, kOnPanelZ);
    }
    // Between the stars and the score: what happened, in words.
    if (engine::Label* label = engine::Label::createWithTTF(heading, kHeadingFont, kHeadingSize)) {
        label->setTextColor(kHeadingInk);
        const float width = label->getContentSize().width;
        const float room = kHeadingRoom * size.width;
        // Only shrinks, never enlarges. On a panel 500 wide the room is 430: a heading 600 wide is
        // scaled to about 0.72, and one 400 wide keeps 1.0. A width of zero takes the 1.0 branch,
        // so there is no division by it.
        label->setScale(width > room ? room / width : 1.0f);
        label->setPosition({0.5f * size.width, kHeadingY * size.height});
        label->setName(kHeadingName);
        panel->addChild(label, kOnPanelZ);
    }
    return panel;
}

// A panel button with its sparkle on its centre: a child of the panel for the left
// button (so placed where the button stands), of the button itself for the right one.
engine::ui::Button* addButton(engine::Sprite* panel, const char* frame, float x, bool swallow,
                              bool particleOnButton) {
    engine::ui::Button* button =
        engine::ui::Button::create(frame, "", "", engine::ui::Widget::TextureResType::Plist);
    if (button == nullptr) {
        engine::logf("Result panel: button frame \"%s\" missing", frame);
        return nullptr;
    }
    const engine::Size size = panel->getContentSize();
    button->setSwallowTouches(swallow);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition({x * size.width, 0.22f * size.height});
    button->setName(frame);
    panel->addChild(button, kOnPanelZ);
    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kButtonParticle)) {
        const engine::Size b = button->getContentSize();
        sparkle->setLife(1.0f);
        sparkle->setPosition(particleOnButton ? engine::Vec2(b.width / 2.0f, b.height / 2.0f)
                                              : button->getPosition());
        sparkle->setScale(particleOnButton ? 0.5f : 0.4f);
        (particleOnButton ? static_cast<engine::Node*>(button) : panel)
            ->addChild(sparkle, kOnPanelZ);
    }
    return button;
}

enum class Exit { Home, Next, Retry };

// Next and Retry clear the board offset before the next scene is built, while Home leaves it as it
// is. Levels count from 1 within an island for the remainder test: if an island had 20 levels,
// level 19 would lead to the level selection and level 20 to the map.
engine::Scene* sceneAfter(Exit exit, int level) {
    switch (exit) {
    case Exit::Home:
        return isles::sceneFor(isles::Destination::WorldMap);
    case Exit::Next:
        Utility::boardOffset = 0;
        // The last level of an island leads back to the map.
        return level % isles::kLevelsPerIsland != 0
                   ? isles::sceneFor(isles::Destination::LevelSelection)
                   : isles::sceneFor(isles::Destination::WorldMap);
    case Exit::Retry:
        Utility::boardOffset = 0;
        return isles::sceneFor(isles::Destination::LevelSelection);
    }
    // Reached only by a value outside the enum; every named exit returns inside the switch.
    return isles::sceneFor(isles::Destination::WorldMap);
}

} // namespace

namespace {

// Sends the result layer off the bottom and then changes the scene. A second tap
// while the panel is leaving is ignored, so one exit makes one scene change and one
// advert request.
void leaveResultPanel(LevelEnd* levelEnd, const GameScene& scene, engine::Layer* resultLayer,
                      Exit exit) {
    // The tagged sequence is itself the "already leaving" flag: it counts as running from the
    // first tap until the layer is gone. The entry sequence carries no tag and so does not block
    // the exit.
    if (resultLayer->getNumberOfRunningActionsByTag(kResultExitTag) > 0) {
        return;
    }
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // Copied now, so that the callback at the end of the slide does not have to read the scene.
    const int level = scene.levelNumber();
    // The slide takes 1.7 s: a 0.5 s wait, 0.8 s of movement with the stretch inside it, and 0.4 s
    // of shrinking. Then come the scene change, the advert request and the layer's removal, in
    // that order. `levelEnd` is held as a bare pointer and must still exist at that point.
    engine::Action* leaving = resultLayer->runAction(engine::Sequence::create(
        {engine::EaseBackInOut::create(engine::Sequence::create(
             {engine::DelayTime::create(0.5f),
              engine::Spawn::create({engine::MoveTo::create(0.8f, {0.0f, -1.5f * visibleHeight}),
                                     engine::ScaleTo::create(0.4f, 0.1f, 1.8f)}),
              engine::ScaleTo::create(0.4f, 0.0f)})),
         engine::CallFunc::create([exit, level] {
             if (engine::Scene* next = sceneAfter(exit, level)) {
                 engine::Director::getInstance()->replaceScene(next);
             }
         }),
         engine::CallFunc::create([levelEnd] { levelEnd->requestInterstitial(); }),
         engine::RemoveSelf::create()}));
    // Tagged in the same call that starts the sequence, so a later tap already finds it.
    leaving->setTag(kResultExitTag);
    // Sound returns at the tap, not when the panel has gone.
    resumeSounds(scene.settings);
}

} // namespace

// Two sequences start together and are matched only by their delays. The result layer waits 1.0 s,
// slides in until 2.2 s and gives input back at 2.7 s. The panel's own sequence draws the stars at
// 2.2 s and sets off fireworks at 3.0, 3.5, 4.1 and 4.6 s. A change to the first wait or to
// entry() needs the same change in the 2.2 s delay.
void LevelEnd::showWinPanel() {
    engine::Layer* panels = scene_.panelsLayer();
    if (panels == nullptr) {
        return;
    }
    pauseSounds(scene_.settings);
    engine::Layer* resultLayer = buildResultLayer();
    resultLayer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f), addBackdrop(panels, kWinBackdropZ), entry(),
         engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
             GameScene::setInputEnabled(true);
             GameScene::endGesture();
             // GameScene::onBoardSettled() reads this flag: once the goals are met it leaves input
             // on only if no moves remain and the panel is shown. Without the flag, a board
             // settling late would turn input off under the buttons.
             resultPanelShown = true;
         })}));
    panels->addChild(resultLayer, kResultLayerZ);

    // Must come before the stars are drawn, since drawResultStars() reads its count from the same
    // progress. It also comes before the panel is built, so a missing picture does not cost the
    // player the win.
    isles::recordWin(scene_.progress, scene_.levelNumber(), scene_.level().score);

    engine::Sprite* panel =
        buildPanel(resultLayer, scene_.level().score,
                   "Level " + std::to_string(scene_.levelNumber()) + " complete");
    if (panel == nullptr) {
        return;
    }
    panel->runAction(engine::Sequence::create({
        engine::DelayTime::create(2.2f),
        engine::CallFunc::create([this, resultLayer] { drawResultStars(resultLayer); }),
        engine::DelayTime::create(0.8f),
        firework(panels, kToastFirework, {200.0f, 900.0f}, 1.0f),
        engine::DelayTime::create(0.5f),
        firework(panels, kCeremonyFirework, {350.0f, 950.0f}, 2.5f),
        engine::DelayTime::create(0.6f),
        firework(panels, kCeremonyFirework, {500.0f, 900.0f}, 1.5f),
        engine::DelayTime::create(0.5f),
        firework(panels, kToastFirework, {200.0f, 900.0f}, 1.0f),
    }));

    if (engine::ui::Button* home = addButton(panel, "target_home.png", 0.25f, false, false)) {
        // The captured layer is the button's own ancestor, so it is there whenever the button can
        // be clicked.
        home->addClickEventListener([this, resultLayer](engine::Ref*) {
            leaveResultPanel(this, scene_, resultLayer, Exit::Home);
        });
    }
    if (engine::ui::Button* next = addButton(panel, "target_next.png", 0.75f, false, true)) {
        next->addClickEventListener([this, resultLayer](engine::Ref*) {
            leaveResultPanel(this, scene_, resultLayer, Exit::Next);
        });
    }
}

// Works like showWinPanel() but without stars or fireworks, and the whoops picture comes first.
// The panel slides in from 1.5 s to 2.7 s and input returns at 3.2 s. The fail is recorded before
// anything is built, so it counts even if a picture is missing.
void LevelEnd::showFailPanel() {
    engine::Layer* panels = scene_.panelsLayer();
    if (panels == nullptr) {
        return;
    }
    pauseSounds(scene_.settings);
    isles::recordFail(scene_.progress, scene_.levelNumber());

    engine::Layer* resultLayer = buildResultLayer();
    resultLayer->runAction(engine::Sequence::create(
        {engine::CallFunc::create([panels] {
             engine::Sprite* whoops = engine::Sprite::createWithSpriteFrameName("whoops.png");
             if (whoops == nullptr) {
                 return;
             }
             whoops->setScale(0.0f);
             whoops->setPosition(visibleCentre());
             panels->addChild(whoops, kWhoopsZ);
             // 0.3 + 1.0 + 0.2 s makes 1.5 s, the same as the delay before the backdrop below, so
             // the picture is gone just as the panel sets off. Change the two together.
             whoops->runAction(engine::Sequence::create(
                 {engine::ScaleTo::create(0.3f, 1.1f), engine::DelayTime::create(1.0f),
                  engine::ScaleTo::create(0.2f, 0.0f), engine::RemoveSelf::create()}));
         }),
         engine::DelayTime::create(1.5f), addBackdrop(panels, kFailBackdropZ), entry(),
         engine::DelayTime::create(0.5f), engine::CallFunc::create([] {
             GameScene::setInputEnabled(true);
             GameScene::endGesture();
         })}));
    panels->addChild(resultLayer, kResultLayerZ);

    engine::Sprite* panel = buildPanel(resultLayer, scene_.level().score, "Out of moves");
    if (panel == nullptr) {
        return;
    }
    if (engine::ui::Button* home = addButton(panel, "target_home.png", 0.25f, true, false)) {
        home->addClickEventListener([this, resultLayer](engine::Ref*) {
            leaveResultPanel(this, scene_, resultLayer, Exit::Home);
        });
    }
    if (engine::ui::Button* retry = addButton(panel, "target_retry.png", 0.75f, true, true)) {
        retry->addClickEventListener([this, resultLayer](engine::Ref*) {
            leaveResultPanel(this, scene_, resultLayer, Exit::Retry);
        });
    }
}

// Puts all three stars on the panel at scale zero, then pops as many as the progress holds for
// this level. It needs buildPanel() to have run on `layer`; without a panel it does nothing.
void LevelEnd::drawResultStars(engine::Layer* layer) {
    if (layer == nullptr) {
        return;
    }
    engine::Node* panel = layer->getChildByName(kPanelName);
    if (panel == nullptr) {
        return;
    }
    const engine::Size size = panel->getContentSize();
    struct Place {
        const char* file;
        float x, y;
    };
    static constexpr Place kPlaces[] = {{"res/star_left.png", 0.24f, 0.81f},
                                        {"res/star_mid.png", 0.5f, 0.87f},
                                        {"res/star_right.png", 0.76f, 0.81f}};
    // A picture that fails to load leaves nullptr in its slot, and `run` skips that slot while the
    // others still appear. The array serves only during this call; the panel holds the sprites
    // afterwards.
    std::array<engine::Sprite*, 3> stars{};
    for (int i = 0; i < 3; ++i) {
        stars[i] = engine::Sprite::create(kPlaces[i].file);
        if (stars[i] == nullptr) {
            continue;
        }
        stars[i]->setScale(0.0f);
        stars[i]->setPosition({kPlaces[i].x * size.width, kPlaces[i].y * size.height});
        stars[i]->setName("star" + std::to_string(i + 1));
        panel->addChild(stars[i], kOnPanelZ);
    }
    const int level = scene_.levelNumber();
    // The count comes from the recorded progress, not from the score shown on the panel.
    const int s = scene_.progress.starsOf(level);
    auto run = [&stars](int i, engine::FiniteTimeAction* action) {
        if (stars[i] != nullptr) {
            stars[i]->runAction(action);
        }
    };
    // Sounds are numbered against the stars: left goes with 3, middle with 2, right with 1.
    // Different durations make the stars finish one after another although all start at once.
    switch (s) {
    case 1:
        playStarSound(3);
        run(0, pop(1.2f));
        break;
    case 2:
        // Both sounds start at once here; only the stars are staggered, full size at 0.6 s and 1.2
        // s.
        playStarSound(3);
        run(0, pop(0.6f));
        playStarSound(2);
        run(1, pop(1.2f));
        break;
    case 3:
        // Here sound 1 plays at once, sound 3 when the left star is full at 0.4 s and sound 2 when
        // the middle one is at 0.8 s; the right star ends at 1.2 s. The two later sounds hang on
        // their stars' actions, so a missing picture silences its sound too.
        run(0, engine::Sequence::create({pop(0.4f), soundCall(3)}));
        run(1, engine::Sequence::create({pop(0.8f), soundCall(2)}));
        playStarSound(1);
        run(2, pop(1.2f));
        break;
    default:
        break; // no stars (or a damaged count): all three stay hidden
    }
}
