// The level-end check on an idle board: the win test, praise banners, the move bonus
// (banner, conversions, moves counting down, firing), the rewarded continue offered
// once, and whole won and lost levels played through the tick to their panels.
#include "levelend_fixture.h"
#include "tests/game/core/undecoded_draws.h"

#include "game/core/effect_preload.h"
#include "game/core/utility.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/nodes/label.h"
#include "platform/nodes/particle_system.h"
#include "platform/render/texture_decoding.h"
#include "platform/store/key_value_store.h"

#include <cmath>
#include <functional>

namespace levelend_test {
namespace {

// Base for the tests that call the end-of-level check directly and, through PlayedLevelTest, for
// those that reach it by playing. Its stepUntil returns a time, so a test can check when something
// happened as well as that it did.
class LevelEndCheckTest : public LevelEndTest {
protected:
    // Runs frames until `done` holds; the seconds that took, or -1 after maxSeconds.
    double stepUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        const double start = now();
        // The limit is a number of frames, maxSeconds divided by kFrame and cut to a whole number,
        // so the loop ends even if the condition never holds. The condition is tested before each
        // step: one that holds already returns 0 and steps nothing.
        for (int i = 0; i < int(maxSeconds / kFrame); ++i) {
            if (done()) {
                return now() - start;
            }
            harness->step(1);
        }
        // The last step's outcome has not been tested yet, so look once more. The -1 fails a
        // caller's check for at least 0.0, which no real duration can do.
        return done() ? now() - start : -1.0;
    }
};

struct CompleteCase {
    const char* name;
    int score;
    // Entry i is written to target slot i; an empty list starts the level with no targets at all.
    std::vector<int> remaining; // per target slot in use
    bool won;
};

TEST_F(LevelEndCheckTest, LevelIsWonOnlyWithTheScoreReachedAndEveryTargetDone) {
    // The score limit is inclusive: against a target of 1000, 999 is short and 1000 is enough. In
    // {0, 1} a single unfinished slot blocks the win although the score is far past the target.
    const CompleteCase cases[] = {
        {"score short", 999, {}, false},
        {"score reached, no targets", 1000, {}, true},
        {"one target left", 5000, {0, 1}, false},
        {"all targets done", 1000, {0, 0, 0}, true},
        {"targets done, score short", 10, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::LevelSpec spec;
        spec.target = 1000;
        // The amount 4 only makes the slot exist; the case's own remaining count replaces it once
        // the level has started.
        for (std::size_t i = 0; i < c.remaining.size(); ++i) {
            spec.target_2[i] = 4; // colour targets 1..3
        }
        ASSERT_TRUE(harness->startLevelSpec(spec, kLevel));
        // With the tick held the game does not run its own check, so levelComplete() sees exactly
        // the values written here.
        harness->holdTick(true);
        GameScene* g = game();
        for (std::size_t i = 0; i < c.remaining.size(); ++i) {
            ASSERT_TRUE(g->targetBoard().slots()[i]);
            g->targetBoard().slots()[i]->remaining = c.remaining[i];
        }
        g->score = c.score;
        EXPECT_EQ(g->levelEnd().levelComplete(), c.won);
    }
}

// One tally and the banner it should bring; scale is the size the banner has reached once it has
// finished growing.
struct PraiseCase {
    int points;
    const char* frame; // nullptr: no banner
    float scale;
};

TEST_F(LevelEndCheckTest, PraiseBannerFollowsTheTallyWhichIsThenCleared) {
    // The tallies straddle each change of banner by one step of 70: 420 gives none and 490 the
    // first, 560 and 630 lie on either side of the second change, 980 and 1050 of the third.
    const PraiseCase cases[] = {{420, nullptr, 0.0f},         {490, "good.png", 1.5f},
                                {560, "good.png", 1.5f},      {630, "perfect.png", 1.0f},
                                {980, "perfect.png", 1.0f},   {1050, "excellent.png", 1.0f},
                                {2100, "excellent.png", 1.0f}};
    const char* frames[] = {"good.png", "perfect.png", "excellent.png"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        GameScene* g = startHeld(5);
        ASSERT_NE(g, nullptr);
        g->levelEnd().praisePoints = c.points;
        g->levelEnd().check();
        EXPECT_EQ(g->levelEnd().praisePoints, 0);
        EXPECT_TRUE(g->isLevelActive);
        // Look for all three frames, not only the expected one, so that a second banner shown
        // beside the right one fails too.
        for (const char* f : frames) {
            // The null test must come first: comparing a std::string with a null pointer is
            // undefined behaviour.
            const bool expected = c.frame && std::string(f) == c.frame;
            EXPECT_EQ(spritesWithFrame(g->effectLayer, f).size(), expected ? 1u : 0u) << f;
        }
        if (!c.frame) {
            continue;
        }
        // This pointer is good only while the banner is on the layer. It is read again after 0.55
        // s, but after the second wait the test searches by frame instead, because the sprite has
        // been removed by then.
        engine::Sprite* banner = spritesWithFrame(g->effectLayer, c.frame).front();
        // The banner starts at nothing and grows, so its size means something only after the first
        // wait.
        EXPECT_FLOAT_EQ(banner->getScale(), 0.0f);
        const engine::Vec2 centre =
            engine::Director::getInstance()->getVisibleOrigin() +
            engine::Vec2(engine::Director::getInstance()->getVisibleSize().width / 2,
                         engine::Director::getInstance()->getVisibleSize().height / 2);
        EXPECT_FLOAT_EQ(banner->getPosition().y, centre.y - 68.0f);
        harness->wait(0.55);
        EXPECT_NEAR(banner->getScale(), c.scale, 1e-4);
        harness->wait(0.55);
        EXPECT_TRUE(spritesWithFrame(g->effectLayer, c.frame).empty()) << "removed after 1 s";
    }
}

TEST_F(LevelEndCheckTest, IdleCheckLooksForAHintOnlyWhenFlagged) {
    // The still board has no move, so looking for a hint ends in a re-deal.
    for (const bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        GameScene* g = startHeld(5);
        ASSERT_NE(g, nullptr);
        // The colours before the check, one per visible cell: i / 8 is the row and i % 8 the
        // column, so i = 19 is row 2, column 3.
        std::array<int, 64> before{};
        for (int i = 0; i < 64; ++i) {
            before[i] = GameScene::pieceAt(i / 8, i % 8)->color;
        }
        // Set by hand for both passes; the check has to leave the flag down whether or not it was
        // up.
        GameScene::current->idleCheckDue = flagged;
        g->levelEnd().check();
        EXPECT_FALSE(GameScene::current->idleCheckDue);
        // Leaves time for a re-deal to finish; the unflagged pass waits just as long, so its
        // unchanged board is a fair comparison.
        harness->wait(5.0);
        int changed = 0;
        for (int i = 0; i < 64; ++i) {
            changed += GameScene::pieceAt(i / 8, i % 8)->color != before[i];
        }
        // Only some change is asked for, not a count, since a re-deal may put the same colour back
        // on a cell.
        EXPECT_EQ(changed > 0, flagged);
    }
}

// Follows one win from the check to the first firing: banner, bonus start, conversions, shots.
// Conversions number the moves left plus one, here 3 + 1 = 4, and the last finds the counter at 0
// and leaves it there.
TEST_F(LevelEndCheckTest, WonWithThreeMovesLeftConvertsFourPiecesAndFiresAfterOneSecond) {
    GameScene* g = startHeld(3);
    ASSERT_NE(g, nullptr);
    g->score = 1000;
    // A tally that would bring perfect.png on a level still being played, so the missing banner
    // below is due to the win.
    g->levelEnd().praisePoints = 630;
    g->levelEnd().check();
    EXPECT_FALSE(g->isLevelActive);
    EXPECT_EQ(g->levelEnd().praisePoints, 630) << "a win shows no praise and keeps the tally";
    EXPECT_TRUE(spritesWithFrame(g->effectLayer, "perfect.png").empty());
    auto banners = spritesWithFrame(g->effectLayer, "movebonus.png");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FALSE(g->moveBonusActive);
    // Kept only for the failure message further down; what counts is that input is off once the
    // bonus has started.
    const bool inputBefore = GameScene::isInputEnabled();

    // The banner grows (0.7 s) and waits (0.5 s) before it starts the bonus.
    const double bonusAt = stepUntil([&] { return g->moveBonusActive; }, 3.0);
    EXPECT_NEAR(bonusAt, 1.2, 2 * kFrame);
    EXPECT_EQ(GameScene::isInputEnabled(), false) << "input was " << inputBefore;
    harness->step(1);
    EXPECT_TRUE(spritesWithFrame(g->effectLayer, "movebonus.png").empty());

    // Conversions every 0.2 s; three of the four cost a move.
    std::vector<std::string> movesShown;
    int mostSpecials = 0;
    double firedAt = -1.0;
    const double start = now();
    while (now() - start < 1.5) {
        harness->step(1);
        // The label is read every frame but stored only when its text changes, so the list holds
        // each shown value once, in order, and a skipped or repeated number would show.
        const std::string shown = g->scoreBar().movesLabel()->getString();
        if (movesShown.empty() || movesShown.back() != shown) {
            movesShown.push_back(shown);
        }
        const int specials = specialsOnBoard();
        // The first drop below the highest count so far means a special has gone off. The
        // comparison has to come before mostSpecials is updated, or it could not see a drop.
        if (specials < mostSpecials && firedAt < 0) {
            firedAt = now() - start;
        }
        mostSpecials = std::max(mostSpecials, specials);
    }
    EXPECT_EQ(movesShown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(GameScene::movesLeft(), 0);
    // Four draws need not leave four specials: a draw can land on a piece that is already
    // converted, as the test with a single plain piece shows.
    EXPECT_GE(mostSpecials, 2);
    EXPECT_LE(mostSpecials, 4);
    // 1.0 s after the bonus started; the measurement began one frame after it.
    EXPECT_NEAR(firedAt, 1.0 - kFrame, 2 * kFrame);
}

// The edge case of moves plus one: with 0 moves left there is still 0 + 1 = 1 conversion, the
// bonus starts inside the check itself, and the counter must not fall below 0.
TEST_F(LevelEndCheckTest, WonOnTheLastMoveConvertsOnePieceWithoutBanner) {
    GameScene* g = startHeld(0);
    ASSERT_NE(g, nullptr);
    g->score = 1000;
    g->levelEnd().check();
    EXPECT_FALSE(g->isLevelActive);
    EXPECT_TRUE(g->moveBonusActive);
    EXPECT_FALSE(GameScene::isInputEnabled());
    EXPECT_TRUE(spritesWithFrame(g->effectLayer, "movebonus.png").empty());
    // One conversion interval and two frames of slack.
    harness->wait(0.2 + 2 * kFrame);
    EXPECT_EQ(specialsOnBoard(), 1);
    EXPECT_EQ(GameScene::movesLeft(), 0);
    EXPECT_EQ(g->scoreBar().movesLabel()->getString(), "0");
}

TEST_F(LevelEndCheckTest, BonusDrawsLandOnlyOnPlainPieces) {
    GameScene* g = startHeld(2);
    ASSERT_NE(g, nullptr);
    g->score = 1000;
    // Level items everywhere but one plain piece: all three draws end on (3, 3).
    std::vector<std::string> rows(8, "66666666");
    // The rows are listed top first, so board row r is at index 7 - r.
    rows[7 - 3][3] = '2';
    harness->setColors(rows);
    // Started directly, without the check or the banner, so the conversions begin at once: 2 moves
    // + 1 = 3 draws, done after 3 x 0.2 = 0.6 s.
    g->levelEnd().startMoveBonus();
    harness->wait(0.6 + 2 * kFrame);
    EXPECT_GT(GameScene::pieceAt(3, 3)->specialType, 0);
    EXPECT_EQ(specialsOnBoard(), 1) << "no level item is turned into a special";
    EXPECT_EQ(GameScene::movesLeft(), 0) << "each conversion still costs a move";
}

TEST_F(LevelEndCheckTest, BonusWithoutAnyPlainPieceSkipsTheConversionsAndStillEnds) {
    GameScene* g = startHeld(2);
    ASSERT_NE(g, nullptr);
    g->score = 1000;
    harness->setColors(std::vector<std::string>(8, "66666666"));
    std::vector<std::string> logs;
    const int sink = engine::addLogSink([&](const std::string& l) { logs.push_back(l); });
    g->levelEnd().startMoveBonus(); // must return: the draw has nothing to land on
    // Removed before the first assertion: a failing ASSERT leaves the test at once, and the sink
    // would then still refer to the local list.
    engine::removeLogSink(sink);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("3 conversion(s) skipped"), std::string::npos) << logs[0];
    // The firing pass still comes 0.75 s later, finds nothing and heads for the panel.
    harness->wait(0.75 + 2 * kFrame);
    EXPECT_EQ(spritesWithFrame(panels(), "nice.png").size(), 1u);
    // Skipped conversions cost nothing, so both moves are still there.
    EXPECT_EQ(GameScene::movesLeft(), 2);
}

// Only a count of exactly 0 is judged as out of moves. Below that the level stays active, no panel
// comes and the host is not asked for a video.
TEST_F(LevelEndCheckTest, NegativeMovesDoNothing) {
    GameScene* g = startHeld(0);
    ASSERT_NE(g, nullptr);
    // movesLeft() returns a reference, so a test can set the counter without making moves.
    GameScene::movesLeft() = -1;
    g->levelEnd().check();
    harness->wait(3.0);
    EXPECT_TRUE(g->isLevelActive);
    EXPECT_EQ(resultLayer(), nullptr);
    EXPECT_TRUE(take("host ").empty());
}

TEST_F(LevelEndCheckTest, FiringLastSpecialLeadsToNiceBannerThenWinPanel) {
    GameScene* g = startHeld(0);
    ASSERT_NE(g, nullptr);
    g->score = 1000;
    g->levelEnd().fireNextBonusSpecial(); // nothing special on the still board
    harness->step(1);
    EXPECT_EQ(spritesWithFrame(panels(), "nice.png").size(), 1u);
    EXPECT_EQ(resultLayer(), nullptr);
    const double panelAt = stepUntil([&] { return resultLayer() != nullptr; }, 3.0);
    // Measured from one frame after the banner came up, which the tolerance of two frames covers.
    EXPECT_NEAR(panelAt, 1.0, 2 * kFrame);
}

// A kind the firing pass does not handle must neither be used up nor end the bonus. At 1.9 s the
// piece is unchanged and there is no banner; the piece is then made plain, and the pass at 2.0 s,
// inside the last wait, finds the board empty of specials.
TEST_F(LevelEndCheckTest, UnknownSpecialKindIsNotFiredButScannedAgainAfterTwoSeconds) {
    GameScene* g = startHeld(0);
    ASSERT_NE(g, nullptr);
    GameScene::pieceAt(0, 0)->specialType = 9;
    g->levelEnd().fireNextBonusSpecial();
    harness->wait(1.9);
    EXPECT_EQ(GameScene::pieceAt(0, 0)->specialType, 9);
    EXPECT_TRUE(spritesWithFrame(panels(), "nice.png").empty());
    GameScene::pieceAt(0, 0)->specialType = 0; // the next pass finds nothing left
    harness->wait(0.2);
    EXPECT_EQ(spritesWithFrame(panels(), "nice.png").size(), 1u);
}

TEST_F(LevelEndCheckTest, OutOfMovesWithoutVideoShowsTheFailPanelAndAsksTheHostOnce) {
    GameScene* g = startHeld(0, 5000);
    ASSERT_NE(g, nullptr);
    g->levelEnd().check();
    EXPECT_FALSE(g->isLevelActive);
    EXPECT_EQ(continueOffer(), nullptr);
    ASSERT_NE(resultLayer(), nullptr);
    harness->step(1);
    EXPECT_EQ(spritesWithFrame(panels(), "whoops.png").size(), 1u);
    const auto events = harness->takeEvents();
    const std::vector<std::string> expected{
        "log Rewarded video: asking the host whether one is ready", "host isVideoAvailable",
        "log Rewarded video: the host answered no"};
    std::vector<std::string> hostAndLogs;
    // rfind with position 0 matches only at the start of the text, so this keeps the events with
    // these two prefixes. Comparing the whole list then checks the order as well as that the
    // question is asked once.
    for (const auto& e : events) {
        if (e.rfind("host ", 0) == 0 || e.rfind("log Rewarded video", 0) == 0) {
            hostAndLogs.push_back(e);
        }
    }
    EXPECT_EQ(hostAndLogs, expected);
}

TEST_F(LevelEndCheckTest, ContinueIsOfferedOnceAndWatchingGivesFiveMoves) {
    harness->host().setVideoAvailable(true);
    GameScene* g = startHeld(0, 5000);
    ASSERT_NE(g, nullptr);
    // Switched off first, so that finding it on afterwards shows the check did it.
    GameScene::setInputEnabled(false);
    g->levelEnd().check();
    ASSERT_NE(continueOffer(), nullptr);
    EXPECT_EQ(resultLayer(), nullptr);
    EXPECT_TRUE(GameScene::isInputEnabled()) << "the offer needs input";
    EXPECT_FALSE(g->isLevelActive);
    // Throws away the question about availability, so the list compared after the tap holds only
    // what the tap caused.
    take("host ");

    engine::Node* panel = continueOffer()->getChildren().front();
    engine::Node* watch = panel->getChildByName("watchvideo");
    ASSERT_NE(watch, nullptr);
    tapNode(watch);
    EXPECT_EQ(continueOffer(), nullptr);
    EXPECT_EQ(take("host "), (std::vector<std::string>{"showRewardVideo"}));
    EXPECT_TRUE(g->isLevelActive);
    // This flag outlives the continue, and it is what sends the second time out of moves straight
    // to the fail panel, even though the host still has a video.
    EXPECT_TRUE(GameScene::current->levelEnd().continueWatched);
    EXPECT_EQ(GameScene::movesLeft(), 5);
    EXPECT_EQ(g->scoreBar().movesLabel()->getString(), "5");

    // Out of moves again: straight to the fail panel.
    GameScene::movesLeft() = 0;
    g->levelEnd().check();
    EXPECT_EQ(continueOffer(), nullptr);
    EXPECT_NE(resultLayer(), nullptr);
    EXPECT_EQ(count(take("host "), "showRewardVideo"), 0);
}

TEST_F(LevelEndCheckTest, ClosingTheOfferShowsTheFailPanel) {
    harness->host().setVideoAvailable(true);
    GameScene* g = startHeld(0, 5000);
    ASSERT_NE(g, nullptr);
    g->levelEnd().check();
    ASSERT_NE(continueOffer(), nullptr);
    engine::Node* panel = continueOffer()->getChildren().front();
    // Cast to a button because the test also asks whether it swallows touches, which a plain node
    // cannot tell.
    auto* close = dynamic_cast<engine::ui::Button*>(panel->getChildByName("vdclose"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isSwallowTouches());
    tapNode(close);
    EXPECT_EQ(continueOffer(), nullptr);
    EXPECT_NE(resultLayer(), nullptr);
    EXPECT_EQ(GameScene::movesLeft(), 0);
    EXPECT_FALSE(g->isLevelActive);
    EXPECT_EQ(count(take("host "), "showRewardVideo"), 0);
}

// Played through the tick: one swipe makes a three on a still board.
class PlayedLevelTest : public LevelEndCheckTest {
protected:
    // Starts a level that one swipe can score on, or returns null if it cannot start. The order
    // matters: the tick is held through the intro and while the board is replaced, so nothing
    // moves or matches on a half-prepared board, and the events are dropped last so a test sees
    // only its own.
    GameScene* startPlayable(int moves, int target) {
        sim::LevelSpec spec;
        spec.move = moves;
        spec.target = target;
        if (!harness->startLevelSpec(spec, kLevel)) {
            return nullptr;
        }
        harness->holdTick(true);
        harness->wait(3.0); // the target intro
        auto rows = stillRows();
        rows[7][1] = '1'; // row 0: 1 1 5 ...; the 1 on (1, 2) comes down
        harness->setColors(rows);
        harness->holdTick(false);
        GameScene::setInputEnabled(true);
        harness->takeEvents();
        return harness->game();
    }
};

TEST_F(PlayedLevelTest, WonLevelRunsTheBonusAndShowsTheWinPanelWithItsStars) {
    // Winning the newest level is what opens the next one, so the unlock to kLevel + 1 at the end
    // can be seen.
    harness->progress().unlockedLevel = kLevel; // the newest level
    GameScene* g = startPlayable(3, 100);
    ASSERT_NE(g, nullptr);
    harness->swipe(1, 2, sim::Direction::Down);
    EXPECT_EQ(GameScene::movesLeft(), 2);
    // Won: the board settles with input off and the idle check starts the banner, which
    // starts the bonus; nothing of the bonus has scored yet.
    ASSERT_GE(stepUntil([&] { return g->moveBonusActive; }, 10.0), 0.0);
    // Taken before any bonus special fires, as the base for the bonus's own share: 3 specials at
    // 800 add at least 2400.
    const int scoreAfterSwap = g->score;
    EXPECT_GE(scoreAfterSwap, 210);
    EXPECT_EQ(GameScene::movesLeft(), 2);
    EXPECT_EQ(harness->progress().stars[kLevel - 1], 3) << "the bar passed all three marks";
    EXPECT_FALSE(GameScene::isInputEnabled());

    // The bonus turns the two moves left (plus one) into specials, 800 points each.
    ASSERT_GE(stepUntil([&] { return !spritesWithFrame(panels(), "nice.png").empty(); }, 60.0),
              0.0);
    EXPECT_EQ(specialsOnBoard(), 0) << "every special was fired before the last pass";
    EXPECT_EQ(GameScene::movesLeft(), 0);
    EXPECT_EQ(g->scoreBar().movesLabel()->getString(), "0");
    EXPECT_GE(g->score, scoreAfterSwap + 3 * 800);
    ASSERT_GE(stepUntil([&] { return resultLayer() != nullptr; }, 2.0), 0.0);

    // Drops the sounds of the bonus and the banner, so the count below is the panel's alone.
    take("sound ");
    harness->wait(2.2 + 2 * kFrame);
    const auto sounds = take("sound ");
    EXPECT_EQ(count(sounds, "res/sound/final star 1.ogg"), 1);
    // By now 3.5 s have passed since the panel came up, enough for the last star to reach full
    // size.
    harness->wait(1.3);
    for (const char* star : {"star1", "star2", "star3"}) {
        engine::Node* s = resultPanel()->getChildByName(star);
        ASSERT_NE(s, nullptr) << star;
        EXPECT_NEAR(s->getScale(), 1.0f, 1e-4) << star;
    }
    // Progress in memory and the stored values are checked separately, since a win has to reach
    // both. The lists are indexed from 0, hence kLevel - 1, while unlockValue holds the level
    // number itself.
    auto* store = engine::KeyValueStore::getInstance();
    const std::string stars = store->getStringForKey("StarValues", "");
    const std::string scores = store->getStringForKey("BestScores", "");
    EXPECT_EQ(storedEntry(stars, kLevel - 1), "3");
    EXPECT_EQ(storedEntry(scores, kLevel - 1),
              std::to_string(harness->progress().bestScores[kLevel - 1]));
    EXPECT_GE(harness->progress().bestScores[kLevel - 1], scoreAfterSwap + 3 * 800);
    EXPECT_EQ(harness->progress().unlockedLevel, kLevel + 1);
    EXPECT_EQ(store->getIntegerForKey("unlockValue", 0), kLevel + 1);
    EXPECT_TRUE(g->levelEnd().resultPanelShown);
    EXPECT_TRUE(GameScene::isInputEnabled());
}

TEST_F(PlayedLevelTest, TheWinPanelShowsAndSavesTheLevelsFinalScoreWhateverTheSeed) {
    // Two colour bombs on level 1 win it at once; the move bonus's last specials set off
    // cascades that may still be scoring when the praise banner comes. The panel, its
    // stars and the saved best score are those of the board once it has settled.
    for (std::uint32_t seed = 1; seed <= 26; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A fresh harness for each seed, so no score or star saved by one pass can satisfy the
        // next. The calls stay paired with the framework's own SetUp before the test and TearDown
        // after it.
        TearDown();
        SetUp();
        // There are two generators to fix. The engine's is seeded before the level starts, so that
        // draws made while starting repeat too; the level's own can be seeded only once the level
        // exists.
        engine::seedRandom(seed);
        ASSERT_TRUE(harness->startLevel(1));
        GameScene* g = game();
        g->level().seed(seed);
        harness->wait(3.0);
        ASSERT_TRUE(harness->setPiece(6, 3, 12, 4));
        ASSERT_TRUE(harness->setPiece(6, 4, 12, 4));
        harness->swipe(6, 3, sim::Direction::Right);
        ASSERT_GE(stepUntil([&] { return resultPanel() != nullptr; }, 90.0), 0.0);
        harness->wait(6.0); // the stars and the fireworks
        // The score may be taken as final only when nothing is left to fall or clear; read
        // earlier, it could still grow.
        ASSERT_TRUE(harness->isSettled());
        const int final = g->level().score;
        auto* label = dynamic_cast<engine::Label*>(resultPanel()->getChildByName("panelscore"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(final));
        EXPECT_EQ(harness->progress().bestScores[0], final);
        EXPECT_EQ(
            storedEntry(engine::KeyValueStore::getInstance()->getStringForKey("BestScores", ""), 0),
            std::to_string(final));
        int shown = 0;
        for (const char* star : {"star1", "star2", "star3"}) {
            const engine::Node* s = resultPanel()->getChildByName(star);
            // A star counts as shown when it has grown to practically full size; a missing node or
            // one still at a small scale does not.
            shown += s != nullptr && s->getScale() > 0.99f ? 1 : 0;
        }
        EXPECT_EQ(shown, harness->progress().stars[0]);
    }
}

TEST_F(PlayedLevelTest, NeitherEndOfALevelDrawsAPictureStillToBeDecoded) {
    // The banners, the move bonus, the explosions and the result panels come from
    // atlases the start-up preload does not decode: the level decodes them with its
    // board, not in the frame that first shows them.
    struct Case {
        const char* end;
        int moves, target;
    };
    // The same swipe serves both ends: it scores at least 210, which passes 100, while 1000000 is
    // out of reach and the single move is spent.
    for (const Case& c : {Case{"won", 3, 100}, Case{"lost", 1, 1000000}}) {
        TearDown(); // a fresh harness for each end
        SetUp();
        // Created after the new harness and before the level starts, so it watches the whole
        // level, and each end gets its own list.
        testing_support::UndecodedDraws undecoded;
        GameScene* g = startPlayable(c.moves, c.target);
        ASSERT_NE(g, nullptr) << c.end;
        harness->swipe(1, 2, sim::Direction::Down);
        ASSERT_GE(stepUntil([&] { return resultLayer() != nullptr; }, 60.0), 0.0) << c.end;
        // Lets the result panel play on, so pictures that come in after its first frame are
        // covered too.
        harness->wait(4.0);
        EXPECT_TRUE(undecoded.paths.empty()) << c.end << ": " << undecoded.list();
    }
}

TEST_F(PlayedLevelTest, AStillBoardHoldsNoPictureOnlyPlayShowsUntilAPieceIsTouched) {
    // The explosions, banners, result panels and continue offer cost nothing while
    // nobody plays; the intro's panel goes back to its file once the intro is over.
    GameScene* g = startPlayable(3, 100);
    ASSERT_NE(g, nullptr);
    harness->wait(2.0);
    const std::vector<engine::Texture2D*> later = isles::laterLevelPictures();
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(later.empty());
    for (engine::Texture2D* t : later) {
        ASSERT_NE(t, nullptr);
        // A decode that has merely begun already costs something, so it counts against the still
        // board as well.
        EXPECT_FALSE(t->isDecoded() || t->isDecodeUnderWay()) << t->getPath();
    }
    engine::Texture2D* intro =
        engine::TextureCache::getInstance()->getTextureForKey("res/targetpanel.png");
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->isDecoded()) << "the intro is over";

    harness->swipe(1, 2, sim::Direction::Down);
    for (engine::Texture2D* t : later) {
        // The touch only has to set the decoding going; whether a picture is finished by now
        // depends on the background work, so either state will do.
        EXPECT_TRUE(t->isDecoded() || t->isDecodeUnderWay()) << t->getPath();
    }
    // Finish what the swipe started, so that no decode is still running when the harness is torn
    // down.
    engine::finishBackgroundDecodes();
}

TEST_F(PlayedLevelTest, LostLevelShowsTheFailPanelAfterTheLastMove) {
    GameScene* g = startPlayable(1, 1000000);
    ASSERT_NE(g, nullptr);
    harness->swipe(1, 2, sim::Direction::Down);
    EXPECT_EQ(GameScene::movesLeft(), 0);
    ASSERT_GE(stepUntil([&] { return resultLayer() != nullptr; }, 20.0), 0.0);
    EXPECT_FALSE(g->moveBonusActive);
    EXPECT_FALSE(g->isLevelActive);
    // The host has no video unless a test gives it one, so the single question is answered no and
    // the fail panel follows without an offer.
    EXPECT_EQ(count(take("host "), "isVideoAvailable"), 1);
    EXPECT_EQ(spritesWithFrame(panels(), "whoops.png").size(), 1u);
    harness->wait(3.3);
    EXPECT_TRUE(GameScene::isInputEnabled());
    EXPECT_FALSE(g->levelEnd().resultPanelShown) << "only the win panel sets it";
}

} // namespace
} // namespace levelend_test
