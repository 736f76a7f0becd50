// Level selection on the headless clock: the stored progress read back (list parsing
// included), locks, star frames and numbers per level, the page shown first, the
// button grid, pages turned by a drag with the marker following, a level started by a
// tap (a locked one ignored) and the back key to the world map.
#include "menu_fixture.h"

#include "game/core/controller.h"
#include "game/core/utility.h"
#include "menus/level_page_view.h"
#include "platform/nodes/label.h"
#include "platform/nodes/sprite.h"
#include "platform/ui/page_view.h"

#include <array>

namespace menus_test {
namespace {

// Checks the level selection for one island of 48 levels, shown on three pages of sixteen buttons.
// Tests put star and score lists into the store and set the progress, then openIsland builds the
// scene, which reads both while it is built. After that they inspect the view's buttons, dots and
// marker, or send touches and keys and step the clock. Progress therefore has to be in place
// before the scene is created. Level numbers count from 1 over all islands, while button indices
// count from 0 within the island.
class LevelSelectionTest : public MenuTest {
protected:
    // The first argument is the number of levels before the island: 48 opens levels 49 to 96.
    // Calling it again in one test replaces the scene, so a view pointer from an earlier call must
    // not be used afterwards.
    LevelPageView* openIsland(int firstLevelBefore, int unlocked) {
        h().progress().levelsBeforeOpenIsland = firstLevelBefore;
        h().progress().unlockedLevel = unlocked;
        show(levelSelectionScene());
        return screen<LevelPageView>();
    }

    // The TrueType number shown on a page at a button's place, or nullptr.
    static engine::Label* numberAt(engine::ui::Button* button) {
        // The number is a sibling of the button, not its child, and is matched by exactly equal
        // positions. A label moved even slightly off the button's place would be reported as
        // absent.
        for (engine::Node* child : button->getParent()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && label->getPosition() == button->getPosition()) {
                return label;
            }
        }
        return nullptr;
    }

    // Reads the frame of the button's normal state, which tells a star count from a lock.
    static std::string frameOf(engine::ui::Button* button) {
        return button->getRendererNormal()->getSpriteFrameName();
    }
};

// --- stored progress ---------------------------------------------------------------------

TEST_F(LevelSelectionTest, StarListFillsOnlyTheStarsKeepingEntriesWithoutAPiece) {
    // Nine is a marker that the list can't produce here: an entry still at 9 was not written. The
    // empty second piece takes up index 1 and gives 0, while index 3, past the end of the list, is
    // left alone.
    h().progress().stars.fill(9);
    h().progress().bestScores.fill(0);
    LevelPageView::stringtoarrayforstars("3,,2", h().progress());
    EXPECT_EQ(h().progress().stars[0], 3);
    EXPECT_EQ(h().progress().stars[1], 0);
    EXPECT_EQ(h().progress().stars[2], 2);
    EXPECT_EQ(h().progress().stars[3], 9);
    for (int s : h().progress().bestScores) {
        ASSERT_EQ(s, 0) << "stars leaked into the scores";
    }
}

TEST_F(LevelSelectionTest, PiecesPastTheLastLevelAreIgnoredAndScoresGoToTheirOwnArray) {
    std::string text;
    // Piece i belongs at index i - 1, so the array's last entry must hold 192 and the pieces 193
    // to 200 must be dropped, not written past the end.
    for (int i = 1; i <= 200; ++i) {
        text += (i > 1 ? "," : "") + std::to_string(i);
    }
    h().progress().stars.fill(0);
    h().progress().bestScores.fill(0);
    LevelPageView::stringtoarrayforscores(text, h().progress());
    EXPECT_EQ(h().progress().bestScores.front(), 1);
    EXPECT_EQ(h().progress().bestScores.back(), 192);
    for (int s : h().progress().stars) {
        ASSERT_EQ(s, 0) << "scores leaked into the stars";
    }
}

TEST_F(LevelSelectionTest, BuildingReloadsStarsAndScoresFromTheStoreAfterClearingThem) {
    // Stale values fill both arrays while the store holds just two stars and one score. The parser
    // leaves entries past its list untouched, so zeros at stars[2] and bestScores[1] show that the
    // arrays were cleared before parsing.
    h().progress().stars.fill(3);
    h().progress().bestScores.fill(777);
    store()->setStringForKey("StarValues", "2,1");
    store()->setStringForKey("BestScores", "4500");
    openIsland(0, 1);
    EXPECT_EQ(h().progress().stars[0], 2);
    EXPECT_EQ(h().progress().stars[1], 1);
    EXPECT_EQ(h().progress().stars[2], 0);
    EXPECT_EQ(h().progress().bestScores[0], 4500);
    EXPECT_EQ(h().progress().bestScores[1], 0);
}

// --- what the pages show -------------------------------------------------------------------

TEST_F(LevelSelectionTest, SecondIslandShowsStarsUpToTheUnlockedLevelLocksAfterNumbersOnAll) {
    std::string stars;
    for (int n = 1; n <= 60; ++n) {
        stars += (n > 1 ? "," : "") + std::to_string(n % 4); // 49 -> 1, 50 -> 2, 51 -> 3, 52 -> 0
    }
    store()->setStringForKey("StarValues", stars);
    LevelPageView* view = openIsland(48, 60);
    ASSERT_NE(view, nullptr);
    for (int n = 49; n <= 96; ++n) {
        // Buttons are indexed from the island's first level: level 49 is index 0 and level 96 is
        // index 47.
        engine::ui::Button* button = view->levelButtons[std::size_t(n - 49)];
        ASSERT_NE(button, nullptr) << n;
        engine::Label* number = numberAt(button);
        ASSERT_NE(number, nullptr) << n;
        EXPECT_EQ(number->getString(), std::to_string(n));
        EXPECT_EQ(number->getLocalZOrder(), 2);
        EXPECT_FLOAT_EQ(number->getTTFSize(), 35.0f);
        // Level 60 is itself unlocked, so the star frames run from 49 to 60 and the locks from 61
        // to 96.
        if (n <= 60) {
            EXPECT_EQ(frameOf(button), "levelpage_" + std::to_string(n % 4) + ".png") << n;
            EXPECT_EQ(number->getTextColor(), (engine::Color4B{0, 0, 0, 255}));
        } else {
            EXPECT_EQ(frameOf(button), "lockbtn.png") << n;
            const engine::Color4B grey = number->getTextColor();
            EXPECT_NE(grey, (engine::Color4B{0, 0, 0, 255})) << "locked level " << n;
            EXPECT_GT(grey.r, 100) << "greyed, locked level " << n;
        }
    }
    // 48 levels at sixteen a page make three pages. Level 60 is the island's twelfth, so it lies
    // on page 0.
    EXPECT_EQ(view->pageView->getPageCount(), 3u);
    EXPECT_EQ(view->pageView->getCurrentPageIndex(), 0);
}

TEST_F(LevelSelectionTest, StarsOutsideZeroToThreeShowTheEmptyFrameAndAreReported) {
    // An invalid count becomes 0 and is not moved to the nearest valid one: 7 shows the empty
    // frame, not three stars. The valid 3 behind the bad entries must still be read.
    store()->setStringForKey("StarValues", "7,-1,3");
    LevelPageView* view = openIsland(0, 3);
    EXPECT_EQ(frameOf(view->levelButtons[0]), "levelpage_0.png");
    EXPECT_EQ(frameOf(view->levelButtons[1]), "levelpage_0.png");
    EXPECT_EQ(frameOf(view->levelButtons[2]), "levelpage_3.png");
    EXPECT_TRUE(
        sawEvent("log Progress: StarValues holds star counts outside 0..3; those read as 0"));
}

TEST_F(LevelSelectionTest, FirstPageShownHoldsTheIslandsHighestUnlockedLevel) {
    struct Case {
        int before, unlocked;
        long page;
    };
    // The expected page is (unlocked - before - 1) / 16, held within 0 to 2. With 48 and 70 that
    // is 21 / 16 = 1; with 48 and 500 it is 28, held to 2. The pairs 16 and 17, 32 and 33 stand on
    // either side of a page boundary.
    const std::array<Case, 10> cases{{
        {48, 60, 0},
        {48, 70, 1},
        {48, 96, 2},
        {48, 500, 2},
        {96, 60, 0}, // nothing unlocked on the island
        {0, 16, 0},
        {0, 17, 1},
        {0, 32, 1},
        {0, 33, 2},
        {144, 192, 2},
    }};
    for (const Case& c : cases) {
        LevelPageView* view = openIsland(c.before, c.unlocked);
        EXPECT_EQ(view->pageView->getCurrentPageIndex(), c.page)
            << "island after " << c.before << ", " << c.unlocked << " unlocked";
    }
}

TEST_F(LevelSelectionTest, IslandWithoutUnlockedLevelsShowsOnlyLocksWithTheirNumbers) {
    // Level 60 lies before this island, whose levels are 97 to 144, so no button may show stars.
    LevelPageView* view = openIsland(96, 60);
    int n = 97;
    for (engine::ui::Button* button : view->levelButtons) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(frameOf(button), "lockbtn.png");
        ASSERT_NE(numberAt(button), nullptr);
        EXPECT_EQ(numberAt(button)->getString(), std::to_string(n++));
    }
}

TEST_F(LevelSelectionTest, ButtonsStandOnEverySecondBoardCellShiftedRight) {
    LevelPageView* view = openIsland(0, 48);
    // Board rows 8, 6, 4, 2 from the top, columns 0, 2, 4, 6, plus 6 % of 768 points.
    const std::array<float, 4> xs{192.08f, 328.08f, 464.08f, 600.08f};
    // Neighbouring buttons are 136 points apart in both directions. The x values include the shift
    // of 0.06 * 768 = 46.08, so the first column would stand at 146 without it. The y values fall
    // because rows are counted from the top.
    const std::array<float, 4> ys{755.6f, 619.6f, 483.6f, 347.6f};
    for (std::size_t p = 0; p < 3; ++p) {
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = 0; j < 4; ++j) {
                // Levels run along a row, then down the page, then on to the next page. Page 1,
                // row 2, column 3 gives 16 + 8 + 3 = 27, which is level 28.
                engine::ui::Button* button = view->levelButtons[16 * p + 4 * i + j];
                ASSERT_NE(button, nullptr);
                EXPECT_NEAR(button->getPositionX(), xs[j], 0.01f) << p << i << j;
                EXPECT_NEAR(button->getPositionY(), ys[i], 0.01f) << p << i << j;
                EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
                // Each button belongs to its own page, so its position is relative to that page
                // and the same sixteen places recur on all three.
                EXPECT_EQ(button->getParent(), view->pageView->getPage(p));
            }
        }
    }
}

// --- turning pages -----------------------------------------------------------------------

TEST_F(LevelSelectionTest, TheMarkerStartsOnTheDotOfThePageShown) {
    struct Case {
        int unlocked, page;
    };
    // 16 is the last level of the first page and 17 the first of the second, so an error of one in
    // the page sum shows here.
    for (const Case c : {Case{2, 0}, Case{16, 0}, Case{17, 1}, Case{30, 1}, Case{40, 2}}) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
        LevelPageView* view = openIsland(0, c.unlocked);
        ASSERT_NE(view->pageMarker, nullptr);
        EXPECT_EQ(view->pageView->getCurrentPageIndex(), c.page);
        EXPECT_EQ(view->pageMarker->getPosition(), view->pageDots[c.page]->getPosition());
    }
}

TEST_F(LevelSelectionTest, DragTurnsThePageAndTheMarkerFollowsWithoutStartingALevel) {
    LevelPageView* view = openIsland(0, 48);
    ASSERT_NE(view->pageMarker, nullptr);
    // Scrolled to the third page at build, the marker starts on its dot.
    EXPECT_EQ(view->pageView->getCurrentPageIndex(), 2);
    EXPECT_EQ(view->pageMarker->getPosition(), view->pageDots[2]->getPosition());
    // The dots start at 40 % of the width (307.2 of 768) and 20 % of the height (227.2 of 1136);
    // the second stands 60 points further right.
    EXPECT_EQ(view->pageDots[1]->getPosition(), engine::Vec2(307.2f + 60.0f, 227.2f));

    // Starts on level 40's button: the page view takes the drag over.
    dragFrom({328, 620}, {300, 0});
    // Half a second lets the page settle, and would also let a level start if the button under the
    // finger had taken the touch as a click.
    h().wait(0.5);
    EXPECT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(view->pageView->getCurrentPageIndex(), 1);
    EXPECT_EQ(view->pageMarker->getPosition(), view->pageDots[1]->getPosition());
    // Page 1 at rest means the pages are moved left by one full page width.
    EXPECT_NEAR(view->pageView->getPagesOffset(), -768.0f, 0.5f);

    // A slow short drag springs back.
    dragFrom({100, 900}, {-30, 0}, 40);
    h().wait(0.5);
    EXPECT_EQ(view->pageView->getCurrentPageIndex(), 1);
    EXPECT_EQ(view->pageMarker->getPosition(), view->pageDots[1]->getPosition());

    // Starts from page 1, so a single turn has to end on page 0, with the marker on the first dot.
    dragFrom({100, 900}, {300, 0});
    h().wait(0.5);
    EXPECT_EQ(view->pageView->getCurrentPageIndex(), 0);
    EXPECT_EQ(view->pageMarker->getPosition(), view->pageDots[0]->getPosition());
}

// --- choosing a level and leaving ----------------------------------------------------------

TEST_F(LevelSelectionTest, TapOnAnUnlockedLevelStartsItWithTheGameMusic) {
    openIsland(0, 2);
    // Takes out the events recorded so far, so that the music event looked for below can't come
    // from building the scene.
    h().takeEvents();
    h().tap(192.08f, 755.6f); // level 1
    // The level number and the new scene's name have to be set as soon as the tap returns, before
    // the fade is over.
    EXPECT_EQ(Controller::levelNo, 1);
    EXPECT_EQ(h().sceneName(), "gameplay");
    EXPECT_TRUE(sawEvent("music res/sound/game.mp3"));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // Through a fade of 0.2 s.
    h().wait(0.15);
    // At 0.15 s the 0.2 s fade must still run; after another 0.1 s it must have ended.
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    h().wait(0.1);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_NE(h().game(), nullptr) << "the board of level 1 was not built";
}

TEST_F(LevelSelectionTest, TapOnALockedLevelDoesNothing) {
    openIsland(0, 1);
    // The level number is static and outlives a scene, so it is set to a value no level has; a
    // number left by an earlier start would hide a wrong write.
    Controller::levelNo = 0;
    h().takeEvents();
    h().tap(328.08f, 755.6f); // level 2
    // Longer than the 0.2 s fade of a level start, so a start that came late would be seen too.
    h().wait(0.5);
    EXPECT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(Controller::levelNo, 0);
    EXPECT_FALSE(sawEvent("music res/sound/game.mp3"));
}

TEST_F(LevelSelectionTest, LevelsPastTheLastOneNeverStartEvenWhenUnlocked) {
    LevelPageView* view = openIsland(0, 500);
    Controller::levelNo = 0;
    // The click handler is called directly because this island has buttons only for levels 1 to
    // 48. With 500 unlocked the lock can't be what stops level 193; the limit of 192 levels has
    // to.
    view->levelClicked(193);
    h().step(2);
    EXPECT_EQ(h().sceneName(), "levelselect");
    EXPECT_EQ(Controller::levelNo, 0);
}

TEST_F(LevelSelectionTest, WithSoundOffALevelStartsSilently) {
    // Set before the scene is built, so the screen never sees the sound switched on.
    h().settings().soundOn = false;
    openIsland(0, 1);
    h().tap(192.08f, 755.6f);
    EXPECT_EQ(h().sceneName(), "gameplay");
    EXPECT_FALSE(sawEvent("music res/sound/game.mp3"));
}

TEST_F(LevelSelectionTest, BackKeyFadesToTheWorldMapWithTheGapCleared) {
    openIsland(0, 1);
    loop().keyPress(engine::KeyCode::Space);
    loop().keyRelease(engine::KeyCode::Space);
    h().step(2);
    EXPECT_EQ(h().sceneName(), "levelselect") << "only the back key counts";

    // Both the board gap and the paused director are set up wrongly on purpose: leaving by the
    // back key has to undo each of them, and they are checked before another frame is stepped.
    Utility::boardOffset = 1;
    engine::Director::getInstance()->pause();
    h().keyBack();
    EXPECT_EQ(Utility::boardOffset, 0);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    h().step(1);
    EXPECT_EQ(h().sceneName(), "worldmap");
    // The fade lasts 0.5 s.
    h().wait(0.45);
    // One frame and 0.45 s have passed, just short of the 0.5 s fade; the next 0.1 s takes it past
    // the end.
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    h().wait(0.1);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_NE(screen<IslandPageView>(), nullptr);
}

} // namespace
} // namespace menus_test
