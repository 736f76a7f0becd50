// The world map on the headless clock: which islands open for the stored unlocked
// level, island taps leading to level selection (and locked ones leading nowhere), the
// map scrolled by a drag, the settings drop-down frame by frame, the sound switch, the
// host buttons and the back key.
#include "menu_fixture.h"

#include "game/core/utility.h"
#include "game/levelend/volume_rows.h"
#include "menus/help_page.h"
#include "menus/level_page_view.h"
#include "platform/host/host_bridge.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <array>
#include <optional>

namespace menus_test {
namespace {

// The settings button stands here, and the buttons it drops rest at the same spot while the menu
// is closed, so one tap at this point opens or folds the menu. Open positions are counted down
// from kMenuY in steps of 100: sound 950, rate 850, share 750, privacy 650, help 550.
constexpr float kMenuX = 600.0f;
constexpr float kMenuY = 1050.0f;

class WorldMapTest : public MenuTest {
protected:
    // Builds the map with "unlockValue" stored (nothing stored for nullopt) and waits
    // for its scroll to the bottom to end.
    IslandPageView* openMap(std::optional<int> unlock) {
        // An absent value is only left unwritten, not erased. A caller that needs the key to be
        // missing has to clear the store first, as the table of cases below does.
        if (unlock) {
            store()->setIntegerForKey("unlockValue", *unlock);
        }
        show(worldMapScene());
        // Taps in these tests use fixed screen coordinates, which match the islands' places on the
        // map only once the scroll has come to rest.
        h().wait(0.6);
        return screen<IslandPageView>();
    }

    // Identifies a button's picture by its texture's path, so callers search the result for a file
    // name instead of comparing it whole. A button without a texture gives an empty string, which
    // fails such a search.
    static std::string imageOf(engine::ui::Button* button) {
        const engine::Texture2D* texture = button->getRendererNormal()->getTexture();
        return texture != nullptr ? texture->getPath() : "";
    }

    static bool clouded(engine::ui::Button* island) {
        return island->getChildByName("cloud") != nullptr;
    }
};

// An island holds 48 levels, so the last open index is (unlocked - 1) / 48: level 48 gives 47 / 48
// = 0 and level 49 gives 48 / 48 = 1. The cases sit on both sides of each border.
TEST_F(WorldMapTest, StoredUnlockedLevelDecidesWhichIslandsOpenAndWhichShowClouds) {
    struct Case {
        std::optional<int> stored;
        int open; // index of the last island that opens
    };
    const std::array<Case, 10> cases{{
        {std::nullopt, 0},
        {1, 0},
        {48, 0},
        {49, 1},
        {96, 1},
        {97, 2},
        {144, 2},
        {145, 3},
        {192, 3},
        {500, 3}, // read back as 192: still every island
    }};
    for (const Case& c : cases) {
        // Each case starts from an empty store, so a value written for the case before cannot
        // decide this one.
        store()->clear();
        IslandPageView* map = openMap(c.stored);
        const std::string label = c.stored ? std::to_string(*c.stored) : "absent";
        ASSERT_NE(map, nullptr) << label;
        // The value in memory is checked as well as the islands: an absent key becomes 1 and 500
        // is cut to 192.
        EXPECT_EQ(h().progress().unlockedLevel, std::min(c.stored.value_or(1), 192)) << label;
        EXPECT_EQ(map->highestOpenIsland, c.open) << label;
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(map->islands[std::size_t(i)], nullptr) << label << " island " << i;
            // Comparing the two conditions checks both directions at once: a locked island must
            // have its cloud and an open one must not.
            EXPECT_EQ(clouded(map->islands[std::size_t(i)]), i > c.open)
                << label << " island " << i;
        }
    }
}

// A value below the range falls back to level 1 and leaves a log line naming both the rejected
// number and the accepted range.
TEST_F(WorldMapTest, BrokenStoredUnlockBelowOneStillOpensLevelOne) {
    const IslandPageView* map = openMap(-7);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(h().progress().unlockedLevel, 1);
    EXPECT_EQ(map->highestOpenIsland, 0);
    EXPECT_TRUE(sawEvent("log Progress: unlockValue -7 is outside 1..192; using 1"));
}

// getPosition is the place on the map and onScreen the place after scrolling. The two agree only
// when the scroll adds no offset, which is what lets other tests tap islands at their map
// coordinates.
TEST_F(WorldMapTest, IslandsStandOnTheMapScrolledToTheBottom) {
    IslandPageView* map = openMap(1);
    const std::array<engine::Vec2, 4> at{{{484, 351}, {284, 953}, {484, 1556}, {284, 2158}}};
    for (std::size_t i = 0; i < 4; ++i) {
        engine::ui::Button* island = map->islands[i];
        EXPECT_EQ(island->getPosition(), at[i]) << i;
        EXPECT_EQ(onScreen(island), at[i]) << "the map should rest at its bottom, island " << i;
        EXPECT_FLOAT_EQ(island->getScale(), 0.75f);
        EXPECT_EQ(island->getRendererNormal()->getSpriteFrameName(),
                  "world" + std::to_string(i + 1) + ".png");
    }
}

TEST_F(WorldMapTest, TapOnTheFirstIslandOpensItsLevelSelection) {
    openMap(1);
    // 99 is not the offset of any island, so reading 0 after the tap proves that the tap wrote it.
    h().progress().levelsBeforeOpenIsland = 99;
    h().tap(484, 351);
    // The scene name changes as soon as the tap is handled, while the fade is still running, so
    // the name alone does not show that the new screen is ready.
    EXPECT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(h().progress().levelsBeforeOpenIsland, 0);
    // Through a fade of 0.2 s.
    h().wait(0.15);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    // The two waits add up to 0.25 s, past the end of the fade. Only then is the level page looked
    // up.
    h().wait(0.1);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_NE(screen<LevelPageView>(), nullptr);
}

TEST_F(WorldMapTest, TapOnALockedIslandDoesNothing) {
    // Level 48 is the last one of the first island, so this is the highest progress that still
    // leaves the second island locked.
    openMap(48);
    h().tap(284, 953);
    // A full second leaves time for a delayed scene change to show itself before the name is
    // checked.
    h().wait(1.0);
    EXPECT_EQ(h().sceneName(), "worldmap");
    EXPECT_EQ(h().progress().levelsBeforeOpenIsland, 0);
}

// The stored number counts the levels before the island, not its first level: 48 here, so the page
// starts at 48 + 1 = 49.
TEST_F(WorldMapTest, SecondIslandOpensLevelsFrom49) {
    openMap(49);
    h().tap(284, 953);
    EXPECT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(h().progress().levelsBeforeOpenIsland, 48);
}

TEST_F(WorldMapTest, DragScrollsTheMapUpToTheThirdIslandWithoutClickingTheFirst) {
    // Level 100 gives (100 - 1) / 48 = 2, so the third island is open and can be tapped after the
    // drag.
    IslandPageView* map = openMap(100);
    // The drag starts on the first island: it scrolls, it does not open the island.
    dragFrom({484, 351}, {0, -700}, 20, 20);
    h().wait(1.5);
    EXPECT_EQ(h().sceneName(), "worldmap");
    // The island's place is measured after the scroll and the tap uses the measured point, because
    // the drag is only expected to land within one unit of 1556 - 700 = 856.
    const engine::Vec2 third = onScreen(map->islands[2]);
    EXPECT_NEAR(third.y, 1556.0f - 700.0f, 1.0f) << "the map should follow the finger";
    h().tap(third.x, third.y);
    EXPECT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(h().progress().levelsBeforeOpenIsland, 96);
}

// The menu opens in overlapping stages. All four buttons drop by 100 together, then sound stays
// while the rest drop another 100, and in the third stage rate stays while share goes on to 750
// and privacy to 650. Folding has to bring every one of them back to the start.
TEST_F(WorldMapTest, SettingsButtonDropsTheMenuDownStepByStepAndFoldsItBack) {
    IslandPageView* map = openMap(1);
    ASSERT_NE(map->settingsButton, nullptr);
    EXPECT_FALSE(map->menuOpen);
    for (engine::ui::Button* b :
         {map->soundButton, map->rateButton, map->shareButton, map->privacyButton}) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getPosition(), engine::Vec2(kMenuX, kMenuY));
        EXPECT_FLOAT_EQ(b->getScale(), 0.75f);
    }
    h().tap(kMenuX, kMenuY); // the settings button covers the others
    EXPECT_TRUE(map->menuOpen);
    // Each step takes 0.2 s: after every step, where the four buttons stand.
    const std::array<std::array<float, 4>, 3> afterStep{{
        {950, 950, 950, 950},
        {950, 850, 850, 850},
        {950, 850, 750, 650},
    }};
    for (std::size_t step = 0; step < afterStep.size(); ++step) {
        // The waits add up over one running animation, so the rows of the table are read at about
        // 0.2, 0.4 and 0.6 s after the tap.
        h().wait(0.2);
        const std::array<engine::ui::Button*, 4> buttons{map->soundButton, map->rateButton,
                                                         map->shareButton, map->privacyButton};
        for (std::size_t b = 0; b < 4; ++b) {
            EXPECT_NEAR(buttons[b]->getPositionY(), afterStep[step][b], 0.5f)
                << "button " << b << " after step " << step + 1;
        }
    }
    // The settings button itself must stay in place, since the next tap at the same point has to
    // fold the menu.
    EXPECT_EQ(map->settingsButton->getPositionY(), kMenuY);

    h().tap(kMenuX, kMenuY);
    EXPECT_FALSE(map->menuOpen);
    h().wait(0.8);
    for (engine::ui::Button* b :
         {map->soundButton, map->rateButton, map->shareButton, map->privacyButton}) {
        EXPECT_FLOAT_EQ(b->getPositionY(), kMenuY);
    }
}

// The second tap comes 0.1 s into the first 0.2 s step, so the folding starts before the opening
// is done. menuOpen flips at the click, not at the end of the movement, and the two sets of moves
// must cancel out and leave the buttons at kMenuY.
TEST_F(WorldMapTest, SecondSettingsClickWhileTheMenuMovesRunsBothMovesTogether) {
    IslandPageView* map = openMap(1);
    h().tap(kMenuX, kMenuY);
    h().wait(0.1);
    h().tap(kMenuX, kMenuY);
    EXPECT_FALSE(map->menuOpen);
    h().wait(1.0);
    for (engine::ui::Button* b :
         {map->soundButton, map->rateButton, map->shareButton, map->privacyButton}) {
        EXPECT_NEAR(b->getPositionY(), kMenuY, 0.01f);
    }
}

TEST_F(WorldMapTest, MenuButtonsCallTheHostByName) {
    openMap(1);
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    // Throws away what opening the map and the menu recorded, so that the exact comparison below
    // sees only the three host calls.
    h().takeEvents();
    h().tap(kMenuX, 850);
    h().tap(kMenuX, 750);
    h().tap(kMenuX, 650);
    const std::vector<std::string> expected{"host rateMe", "host shareApp", "host privacyPolicy"};
    EXPECT_EQ(h().takeEvents(), expected);
    EXPECT_EQ(h().sceneName(), "worldmap");
}

TEST_F(WorldMapTest, HelpButtonOpensBelowPrivacyAndLeadsToTheHelpPageAndBack) {
    IslandPageView* map = openMap(1);
    ASSERT_NE(map->helpButton, nullptr);
    EXPECT_EQ(map->helpButton->getPosition(), engine::Vec2(kMenuX, kMenuY));
    EXPECT_FLOAT_EQ(map->helpButton->getScale(), 0.75f);
    // All these buttons share one spot while closed. The lower z-order keeps help under the
    // settings button, which therefore receives the tap.
    EXPECT_LT(map->helpButton->getLocalZOrder(), map->settingsButton->getLocalZOrder())
        << "hidden under the settings button while the menu is closed";
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    EXPECT_NEAR(map->helpButton->getPositionY(), 550.0f, 0.5f);
    EXPECT_NEAR(map->privacyButton->getPositionY(), 650.0f, 0.5f);

    h().takeEvents();
    h().tap(kMenuX, 550);
    h().wait(0.5);
    EXPECT_EQ(h().sceneName(), "help");
    auto* help = screen<HelpPage>();
    ASSERT_NE(help, nullptr);
    // The page remembers where it was opened from, and the back key follows that. A page made by
    // createScene() without arguments leads to "main" instead, as the flow test shows.
    EXPECT_EQ(help->backTo, HelpPage::BackTo::WorldMap);

    h().keyBack();
    h().step(2);
    EXPECT_EQ(h().sceneName(), "worldmap") << "opened from the map, back returns there";

    // Closing the menu folds the help button back under the settings button.
    map = screen<IslandPageView>();
    ASSERT_NE(map, nullptr);
    // The map comes back with its menu closed, so the first tap opens it and the second folds it.
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    EXPECT_NEAR(map->helpButton->getPositionY(), kMenuY, 0.01f);
}

TEST_F(WorldMapTest, EachIslandShowsItsStarsOutOfItsTotalAndTheNextLevelIsMarked) {
    // Level n has n % 4 stars up to level 60: 1+2+3+0 per four levels.
    std::string stars;
    // Builds "1,2,3,0,1,2,..." with a comma before every entry but the first. Levels after 60 have
    // no entry at all.
    for (int n = 1; n <= 60; ++n) {
        stars += (n > 1 ? "," : "") + std::to_string(n % 4);
    }
    store()->setStringForKey("StarValues", stars);
    struct Case {
        int unlocked;
        int markedIsland; // 0: no marker
    };
    // The marker follows the unlocked level across the island borders: 48 is still on island 1, 49
    // and 61 are on island 2, and 192 is the last level of island 4.
    for (const Case c : {Case{61, 2}, Case{1, 1}, Case{48, 1}, Case{49, 2}, Case{192, 4}}) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
        IslandPageView* map = openMap(c.unlocked);
        ASSERT_NE(map, nullptr);
        engine::Node* container = map->scrollView->getInnerContainer();
        // Levels 1 to 48 are 12 groups of 6 stars, 72 in all; levels 49 to 60 are 3 groups, 18.
        // The total is 48 levels times 3 stars, 144. The counts do not depend on the unlocked
        // level: island 2 shows its 18 even while it is locked.
        const std::array<const char*, 4> want = {"72 / 144", "18 / 144", "0 / 144", "0 / 144"};
        for (int i = 0; i < 4; ++i) {
            auto* label = dynamic_cast<engine::Label*>(
                container->getChildByName("islandStars" + std::to_string(i + 1)));
            ASSERT_NE(label, nullptr) << i;
            EXPECT_EQ(label->getString(), want[static_cast<std::size_t>(i)]) << i;
        }
        engine::Node* marker = container->getChildByName("currentLevel");
        ASSERT_NE(marker, nullptr);
        auto* number = dynamic_cast<engine::Label*>(marker->getChildByName("currentLevelNumber"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), "Level " + std::to_string(c.unlocked));
        // Over its own island: nearer to it than to any other.
        const engine::Vec2 at = marker->getPosition();
        // Squared distances are enough to find the nearest island, as they keep the same order.
        // The start value only has to exceed any of them: between the first and the last island it
        // is about 200² + 1807², or 3.3 million.
        float nearest = 1e9f;
        int island = 0;
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 d = map->islands[static_cast<std::size_t>(i)]->getPosition() - at;
            const float dist = d.x * d.x + d.y * d.y;
            if (dist < nearest) {
                nearest = dist;
                island = i + 1;
            }
        }
        EXPECT_EQ(island, c.markedIsland);
    }
    store()->deleteKey("StarValues");
}

TEST_F(WorldMapTest, MenuMusicStartsOnlyWithSoundOn) {
    store()->setIntegerForKey("unlockValue", 1);
    // The scene is put in place directly and no frame is stepped before the check, so the music
    // has to be requested during the change of scene itself.
    engine::Director::getInstance()->replaceScene(worldMapScene());
    EXPECT_TRUE(sawEvent("music res/sound/menu.mp3"));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // The first start must be gone from the record, or the last check would find it and fail.
    h().takeEvents();

    engine::Audio::get().stopBackgroundMusic();
    h().settings().soundOn = false;
    engine::Director::getInstance()->replaceScene(worldMapScene());
    // One frame gives the new map a chance to start the music late, which would be wrong with
    // sound off.
    h().step(1);
    EXPECT_FALSE(sawEvent("music res/sound/menu.mp3"));
}

TEST_F(WorldMapTest, SoundSwitchPausesAndMutesThenResumesAtTheChosenVolume) {
    // A volume other than full tells restoring the chosen volume apart from simply setting it to
    // 1.
    h().settings().effectsVolume = 70;
    IslandPageView* map = openMap(1);
    EXPECT_EQ(imageOf(map->soundButton).find("soundon.png") != std::string::npos, true)
        << imageOf(map->soundButton);
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    // From here on the recorded calls are those of the switch alone, without what opening the map
    // and the menu caused.
    audio()->clear();

    h().tap(kMenuX, 950);
    EXPECT_FALSE(h().settings().soundOn);
    EXPECT_NE(imageOf(map->soundButton).find("soundoff.png"), std::string::npos);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Only the audible volume drops to zero. The chosen 70 stays in the settings, which is how the
    // second tap can bring back 0.7.
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
    std::vector<std::string> calls;
    for (const auto& c : audio()->calls()) {
        calls.push_back(c.what);
    }
    // The order is part of the check: effects and music are paused first and the volume is set
    // last. Switching on mirrors it with the two resume calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"pauseEffects", "pauseMusic", "volume"}));

    audio()->clear();
    h().tap(kMenuX, 950);
    EXPECT_TRUE(h().settings().soundOn);
    EXPECT_NE(imageOf(map->soundButton).find("soundon.png"), std::string::npos);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.7f);
    calls.clear();
    for (const auto& c : audio()->calls()) {
        calls.push_back(c.what);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"resumeEffects", "resumeMusic", "volume"}));
}

TEST_F(WorldMapTest, TheSoundSwitchIsKeptInTheStore) {
    openMap(1);
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    // Sound starts on, so the first tap stores 0 and the second stores 1. The default of -1
    // matches neither, so a key that was not written fails the check.
    for (const int stored : {0, 1}) {
        h().tap(kMenuX, 950);
        EXPECT_EQ(store()->getIntegerForKey("SoundOn", -1), stored);
    }
}

TEST_F(WorldMapTest, TheOpenSettingsShowTheVolumesWhichAreHeardAndKept) {
    IslandPageView* map = openMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getChildByName("volumes"), nullptr) << "closed: no volumes";
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    engine::Node* volumes = map->getChildByName("volumes");
    ASSERT_NE(volumes, nullptr);
    // Both rows go through the same steps, and each must change its own setting, its own key and
    // its own audio volume.
    for (const bool music : {true, false}) {
        engine::Node* row =
            volumes->getChildByName(music ? isles::kMusicRowName : isles::kEffectsRowName);
        ASSERT_NE(row, nullptr);
        engine::Node* down = row->getChildByName(isles::kVolumeDownName);
        ASSERT_NE(down, nullptr);
        // Half the content size is the button's centre in its own coordinates; converting it to
        // world space gives the point to tap wherever the row stands.
        const engine::Vec2 at = down->convertToWorldSpace(
            {down->getContentSize().width / 2.0f, down->getContentSize().height / 2.0f});
        h().tap(at.x, at.y);
        h().tap(at.x, at.y);
        // After two taps the setting, the stored key and the audio must agree: 80 percent is a
        // volume of 0.8.
        EXPECT_EQ(music ? h().settings().musicVolume : h().settings().effectsVolume, 80);
        EXPECT_EQ(store()->getIntegerForKey(music ? "MusicVolume" : "EffectsVolume", -1), 80);
        EXPECT_FLOAT_EQ(music ? audio()->getMusicVolume() : audio()->getEffectsVolume(), 0.8f);
    }
    h().tap(kMenuX, kMenuY);
    h().wait(1.0);
    // The volume rows exist only while the menu is open; folding removes the node instead of
    // hiding it.
    EXPECT_EQ(map->getChildByName("volumes"), nullptr) << "closed again";
    store()->deleteKey("MusicVolume");
    store()->deleteKey("EffectsVolume");
}

// A map opened with sound off does not request its music. Switching on later only resumes, and
// with nothing paused there is nothing to play.
TEST_F(WorldMapTest, SwitchingSoundOnDoesNotStartMusicThatNeverStarted) {
    h().settings().soundOn = false;
    IslandPageView* map = openMap(1);
    EXPECT_NE(imageOf(map->soundButton).find("soundoff.png"), std::string::npos);
    EXPECT_FALSE(sawEvent("music res/sound/menu.mp3"));
    map->toggleSound();
    EXPECT_TRUE(h().settings().soundOn);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(WorldMapTest, BackKeyResumesTheLoopClearsTheGapAndAsksTheHostToClose) {
    openMap(1);
    h().takeEvents();
    // Another key is pressed and released in full, so neither half of the stroke may reach the
    // host.
    loop().keyPress(engine::KeyCode::Enter);
    loop().keyRelease(engine::KeyCode::Enter);
    h().step(1);
    EXPECT_TRUE(h().takeEvents().empty()) << "only the back key counts";

    // The loop is paused and the offset set to a non-zero value beforehand, so both checks after
    // the back key can only pass if the key handler reset them.
    engine::Director::getInstance()->pause();
    Utility::boardOffset = 2;
    h().keyBack();
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(Utility::boardOffset, 0);
    EXPECT_EQ(h().takeEvents(), (std::vector<std::string>{"host closeApp"}));
}

} // namespace
} // namespace menus_test
