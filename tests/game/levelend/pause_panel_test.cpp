// The pause button and its panel: the level stands still under it, each of the four
// buttons does its one thing, and the back key keeps its own way out.
#include "levelend_fixture.h"

#include "game/levelend/pause_panel.h"
#include "game/levelend/volume_rows.h"
#include "platform/audio/audio.h"
#include "platform/engine/director.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/loading_bar.h"

namespace levelend_test {
namespace {

// Drives the pause panel through the headless harness with taps, swipes and keys, and reads the
// outcome from the running game, the director, the settings, the key-value store and the audio
// volumes. A test first calls startPlayed, which leaves a level with one move spent, then uses
// press to open the panel and to tap its buttons. The panel is looked up afresh by name on the
// panels layer, so a closed panel shows as null. The director's paused flag links the tests:
// opening the panel sets it, and resuming, restarting or leaving for level selection must clear
// it.
class PausePanelTest : public LevelEndTest {
protected:
    // Level kLevel from its file, one move made (the tick runs).
    GameScene* startPlayed() {
        if (!harness->startLevel(kLevel)) {
            return nullptr;
        }
        // The tick is held while the intro plays and the board is repainted, so nothing else moves
        // a piece. It is released before the swipe, because the match has to play out for settle
        // to reach a quiet board.
        harness->holdTick(true);
        harness->wait(3.0); // the target intro
        // Read before the swipe, so it holds the full allowance of the level, which the restart
        // test expects to get back.
        startMoves = GameScene::movesLeft();
        auto rows = stillRows();
        rows[7][1] = '1'; // row 0: 1 1 5 ...; the 1 on (1, 2) comes down
        harness->setColors(rows);
        harness->holdTick(false);
        GameScene::setInputEnabled(true);
        harness->swipe(1, 2, sim::Direction::Down);
        harness->settle();
        return harness->game();
    }
    int startMoves = 0;
    engine::Node* pausePanel() const {
        return panels() ? panels()->getChildByName(isles::kPausePanelName) : nullptr;
    }
    void press(const char* name) {
        // The pause button sits on the panels layer itself, the other buttons on the panel.
        // Wrapping the name in a string compares its characters, not pointers. A failed ASSERT
        // here leaves only this helper; the calling test runs on.
        engine::Node* from = std::string(name) == isles::kPauseButtonName ? panels() : pausePanel();
        ASSERT_NE(from, nullptr) << name;
        engine::Node* button = from->getChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        tapNode(button);
    }
};

TEST_F(PausePanelTest, PauseHoldsTheLevelStillAndResumeLetsItGoOn) {
    GameScene* g = startPlayed();
    ASSERT_NE(g, nullptr);
    const int moves = GameScene::movesLeft();
    press(isles::kPauseButtonName);
    ASSERT_NE(pausePanel(), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    // The board is out of reach under the shade, even for a swap that makes a line.
    auto rows = stillRows();
    rows[7][1] = '1';
    harness->setColors(rows);
    harness->swipe(1, 2, sim::Direction::Down);
    harness->wait(1.0);
    EXPECT_EQ(GameScene::movesLeft(), moves);
    // Nor do the board's keys reach it: the cursor would come up on (4, 3), go down to
    // (1, 2), pick it and swap it down.
    for (const engine::KeyCode key :
         {engine::KeyCode::Down, engine::KeyCode::Down, engine::KeyCode::Down,
          engine::KeyCode::Down, engine::KeyCode::Left, engine::KeyCode::Enter,
          engine::KeyCode::Down, engine::KeyCode::Enter}) {
        harness->loop().keyPress(key);
        harness->loop().keyRelease(key);
    }
    harness->wait(1.0);
    EXPECT_EQ(GameScene::movesLeft(), moves);
    EXPECT_EQ(g->boardTouch().cursor(), std::nullopt) << "no cursor under the panel";
    press("resume");
    EXPECT_EQ(pausePanel(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(harness->sceneName(), "gameplay");
    // The same scene object must still be running: resuming continues the level and does not
    // rebuild it.
    EXPECT_EQ(harness->game(), g);
    // This is the very swipe that was ignored under the panel, on the same painted board. That it
    // now costs a move shows that the pause had blocked it.
    harness->swipe(1, 2, sim::Direction::Down);
    EXPECT_EQ(GameScene::movesLeft(), moves - 1) << "play goes on";
}

TEST_F(PausePanelTest, RestartStartsTheSameLevelAfreshAndSpendsNothing) {
    GameScene* g = startPlayed();
    ASSERT_NE(g, nullptr);
    // Moves and score must both have changed already, or the checks after the restart would pass
    // without any reset.
    ASSERT_LT(GameScene::movesLeft(), startMoves);
    ASSERT_GT(g->score, 0);
    const int unlocked = harness->progress().unlockedLevel;
    press(isles::kPauseButtonName);
    press("restart");
    harness->wait(1.0);
    // The scene is fetched again after the restart, as the old pointer g belongs to the level that
    // was left.
    ASSERT_NE(harness->game(), nullptr);
    EXPECT_EQ(harness->sceneName(), "gameplay");
    EXPECT_EQ(harness->game()->levelNumber(), kLevel);
    EXPECT_EQ(GameScene::movesLeft(), startMoves);
    EXPECT_EQ(harness->game()->score, 0);
    EXPECT_EQ(harness->progress().unlockedLevel, unlocked);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(PausePanelTest, TheSoundButtonSwitchesSoundAndKeepsIt) {
    ASSERT_NE(startPlayed(), nullptr);
    press(isles::kPauseButtonName);
    // The first press must switch off, so the test relies on sound being on at the start. The
    // default of -1 matches neither 0 nor 1, so a key that was not written fails in both rounds.
    for (const bool on : {false, true}) {
        press("soundswitch");
        EXPECT_EQ(harness->settings().soundOn, on);
        EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("SoundOn", -1), on);
        EXPECT_EQ(engine::Audio::get().getEffectsVolume() > 0.0f, on);
    }
    EXPECT_NE(pausePanel(), nullptr) << "the panel stays up";
}

TEST_F(PausePanelTest, TheVolumeRowsStepByATenthWithinBoundsAndKeepIt) {
    ASSERT_NE(startPlayed(), nullptr);
    harness->settings().musicVolume = 20;
    harness->settings().effectsVolume = 90;
    press(isles::kPauseButtonName);
    struct Step {
        const char* row;
        const char* button;
        int presses;
        int want; // the volume afterwards, in percent
    };
    // The steps build on each other. Music goes 20, 10, then 0 for three presses, and two presses
    // up give 20, so presses beyond a bound are not saved up. Effects go from 90 to 100 and stay
    // there, then five presses down give 50.
    const Step steps[] = {
        {isles::kMusicRowName, isles::kVolumeDownName, 1, 10},
        {isles::kMusicRowName, isles::kVolumeDownName, 3, 0}, // no lower than silent
        {isles::kMusicRowName, isles::kVolumeUpName, 2, 20},
        {isles::kEffectsRowName, isles::kVolumeUpName, 4, 100}, // no louder than full
        {isles::kEffectsRowName, isles::kVolumeDownName, 5, 50},
    };
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.row) + " " + s.button);
        engine::Node* row = pausePanel()->getChildByName(s.row);
        ASSERT_NE(row, nullptr);
        for (int i = 0; i < s.presses; ++i) {
            tapNode(row->getChildByName(s.button));
        }
        const bool music = std::string(s.row) == isles::kMusicRowName;
        const auto& settings = harness->settings();
        EXPECT_EQ(music ? settings.musicVolume : settings.effectsVolume, s.want);
        EXPECT_EQ(store->getIntegerForKey(music ? "MusicVolume" : "EffectsVolume", -1), s.want);
        const float heard =
            music ? engine::Audio::get().getMusicVolume() : engine::Audio::get().getEffectsVolume();
        // Settings and bar count in percent, the audio engine from 0 to 1, so 20 is heard as 0.2.
        EXPECT_FLOAT_EQ(heard, float(s.want) / 100.0f);
        auto* bar =
            dynamic_cast<engine::ui::LoadingBar*>(row->getChildByName(isles::kVolumeBarName));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), float(s.want));
    }
    // With the sound off the effects stay silent, whatever their volume; switched on
    // again they play at the volume chosen.
    press("soundswitch");
    tapNode(
        pausePanel()->getChildByName(isles::kEffectsRowName)->getChildByName(isles::kVolumeUpName));
    EXPECT_FLOAT_EQ(engine::Audio::get().getEffectsVolume(), 0.0f);
    press("soundswitch");
    EXPECT_FLOAT_EQ(engine::Audio::get().getEffectsVolume(), 0.6f);
}

TEST_F(PausePanelTest, LevelsLeadsToLevelSelectionAndTheBackKeyStillDoesToo) {
    for (const bool byPanel : {true, false}) {
        SCOPED_TRACE(byPanel ? "panel" : "back key");
        // Each round gets a new harness, since the round before ended in level selection and not
        // in a level.
        TearDown();
        SetUp();
        ASSERT_NE(startPlayed(), nullptr);
        if (byPanel) {
            press(isles::kPauseButtonName);
            press("levels");
        } else {
            harness->keyBack();
        }
        harness->wait(1.0);
        EXPECT_EQ(harness->sceneName(), "levelselect");
        // The director is shared by all scenes, so a pause left on by the panel would freeze level
        // selection too.
        EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    }
}

} // namespace
} // namespace levelend_test
