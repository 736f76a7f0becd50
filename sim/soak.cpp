// The soak's play loop: each level from a fresh harness, driven by the runner's
// commands, the frames between them counted so that the lines recorded replay the run
// exactly in isles-sim. Its board checks are in soak_checks.cpp.
#include "sim/soak.h"

#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "platform/engine/director.h"
#include "sim/game_harness.h"
#include "sim/script.h"

#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>

namespace sim {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStartSeconds = 20;
constexpr double kSettleSeconds = 60; // a few-colour level can cascade for half a minute
constexpr double kRedealSeconds = 10; // idle check, banner wait and the pieces' flight
constexpr double kBonusSeconds = 6;   // idle check (1.6 s) and the 1.2 s banner, with room
// Like the other limits, this is game time: 240 s is 14400 frames.
constexpr double kWinPanelSeconds = 240;

const char* directionWord(Direction d) {
    switch (d) {
    case Direction::Left:
        return "left";
    case Direction::Right:
        return "right";
    case Direction::Up:
        return "up";
    case Direction::Down:
        return "down";
    }
    // Reached only by a value outside the enum. legalSwipes hands out just Right and Up.
    return "left";
}

std::string waitLine(long frames) {
    char text[48];
    // Six decimals round by at most half a microsecond, tiny against a frame: 1 frame gives "wait
    // 0.016667", 90 give "wait 1.500000". The script language refuses waits above 3600 s, so one
    // line can hold at most 216000 frames.
    std::snprintf(text, sizeof text, "wait %.6f", static_cast<double>(frames) * kFrame);
    return text;
}

} // namespace

namespace {

// One level played from a fresh harness, as `isles-sim` would play the lines recorded.
class LevelRun {
public:
    // The runner's dumps and error messages go into sink_, which is not read; a failed command
    // shows only in its status.
    LevelRun(const SoakOptions& options, SoakReport& report, std::mt19937& pick)
        : options_(options), report_(report), pick_(pick), runner_(harness_, sink_, sink_) {}

    // Plays level n until it ends or `budget` swipes are made; returns the swipes made.
    int play(int level, std::uint32_t seed, int budget) {
        level_ = level;
        seed_ = seed;
        ++report_.levelStarts;
        if (!say("seed " + std::to_string(seed)) || !say("level " + std::to_string(level))) {
            broke("the level could not be started");
            return 0;
        }
        if (!ready()) {
            return 0;
        }
        while (swipes_ < budget) {
            GameScene* game = harness_.game();
            if (game == nullptr || !game->isLevelActive || GameScene::movesLeft() <= 0) {
                return swipes_;
            }
            std::vector<SoakSwipe> choices = legalSwipes(true);
            if (choices.empty() && !waitForMove(choices)) {
                return swipes_;
            }
            const SoakSwipe s =
                choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(pick_)];
            say("swipe " + std::to_string(s.row) + " " + std::to_string(s.column) + " " +
                directionWord(s.direction));
            ++swipes_;
            ++report_.swipes;
            const bool settled = settleFully(harness_, kSettleSeconds, &frames_);
            game = harness_.game();
            if (game == nullptr) {
                return swipes_;
            }
            if (!settled) {
                if (game->isLevelActive) {
                    broke("the board never settled within " +
                          std::to_string(static_cast<int>(kSettleSeconds)) + " s");
                }
                return swipes_;
            }
            if (!checkBoard()) {
                return swipes_;
            }
            if (levelWon()) {
                followWin();
                return swipes_;
            }
        }
        return swipes_;
    }

private:
    // Frames run since the last command become a wait line first. That line is recorded but not
    // executed, because its frames have already passed. Frames that a command runs itself stay out
    // of frames_, since replaying the command runs them again.
    bool say(const std::string& line) {
        if (frames_ > 0) {
            lines_.push_back(waitLine(frames_));
            frames_ = 0;
        }
        lines_.push_back(line);
        return runner_.runLine(line, static_cast<int>(lines_.size())) == ScriptRunner::Ok;
    }

    void broke(const std::string& what) {
        SoakBreak b;
        b.what = what + " (seed " + std::to_string(seed_) + ", level " + std::to_string(level_) +
                 ", after swipe " + std::to_string(swipes_) + " of the level)";
        std::ostringstream script;
        script << "# soak break: " << b.what << "\n";
        for (const std::string& line : lines_) {
            script << line << "\n";
        }
        // Without this last wait the replay would dump the board as it was right after the last
        // command, not at the moment of the break.
        if (frames_ > 0) {
            script << waitLine(frames_) << "\n";
        }
        script << "dump\n";
        b.script = script.str();
        if (options_.onBreak) {
            // Called before the break is moved into the report, while its strings are still whole.
            options_.onBreak(b);
        }
        report_.breaks.push_back(std::move(b));
    }

    // The target intro over and the board settled; a tutorial's arrows keep bouncing
    // until the first move, so there only input is waited for.
    bool ready() {
        GameScene* game = harness_.game();
        if (game == nullptr) {
            broke("no board was built");
            return false;
        }
        if (game->tutorialArrowA != nullptr || game->tutorialArrowB != nullptr) {
            if (!runFor(harness_, kStartSeconds, frames_, [] {
                    return GameScene::current != nullptr && GameScene::current->idleCheckDue &&
                           GameScene::isInputEnabled();
                })) {
                broke("the tutorial never let the player move");
                return false;
            }
            return true;
        }
        if (!settleFully(harness_, kStartSeconds, &frames_)) {
            broke("the starting board never settled");
            return false;
        }
        return checkBoard();
    }

    // No legal swipe while the level goes on: the re-deal (or the level's end) must come.
    bool waitForMove(std::vector<SoakSwipe>& choices) {
        // The result is ignored on purpose: the code below reads the state again to tell an ended
        // level from a missing re-deal. The condition fills the caller's choices as it goes, and
        // only from a still board.
        runFor(harness_, kRedealSeconds, frames_, [&] {
            const GameScene* game = harness_.game();
            if (game == nullptr || !game->isLevelActive) {
                return true;
            }
            if (!boardStill()) {
                return false;
            }
            choices = legalSwipes(true);
            return !choices.empty();
        });
        const GameScene* game = harness_.game();
        if (game == nullptr || !game->isLevelActive) {
            return false;
        }
        if (choices.empty()) {
            broke("the level stays active with moves left and no possible move");
            return false;
        }
        return settleFully(harness_, kSettleSeconds, &frames_);
    }

    bool checkBoard() {
        // The grid check goes first because settledBoardBreak reads the records without testing
        // for null. The caller's extra check runs only on a board that passed both.
        std::string problem = gridInvariantBreak(false);
        if (problem.empty()) {
            problem = settledBoardBreak();
        }
        if (problem.empty() && options_.extraCheck) {
            problem = options_.extraCheck();
        }
        if (!problem.empty()) {
            broke(problem);
            return false;
        }
        ++report_.settlesChecked;
        return true;
    }

    // A won level goes on to its move bonus within seconds, then to the win panel.
    void followWin() {
        ++report_.wins;
        const int movesLeft = GameScene::movesLeft();
        if (!runFor(harness_, kBonusSeconds, frames_, [] {
                return GameScene::current != nullptr && GameScene::current->moveBonusActive;
            })) {
            broke("the level was won with " + std::to_string(movesLeft) +
                  " moves left and never reached its move bonus");
            return;
        }
        ++report_.moveBonuses;
        if (!runFor(harness_, kWinPanelSeconds, frames_, [] {
                return GameScene::current != nullptr &&
                       GameScene::current->levelEnd().resultPanelShown;
            })) {
            broke("the move bonus never led to the win panel");
            return;
        }
        ++report_.winPanels;
    }

    const SoakOptions& options_;
    SoakReport& report_;
    std::mt19937& pick_;
    GameHarness harness_;
    std::ostringstream sink_;
    // Keeps references to harness_ and sink_, so it must stay declared after them: members are
    // built in this order and destroyed in reverse.
    ScriptRunner runner_;
    std::vector<std::string> lines_;
    // Frames run since the last recorded line.
    long frames_ = 0;
    int level_ = 0;
    std::uint32_t seed_ = 0;
    // Never reset, like lines_ and frames_, so each object plays one level only.
    int swipes_ = 0;
};

} // namespace

SoakReport runSoak(const SoakOptions& options) {
    SoakReport report;
    std::vector<int> levels = options.levels;
    if (levels.empty()) {
        GameHarness probe;
        levels = shippedLevels();
    }
    if (levels.empty() || options.seeds.empty()) {
        report.breaks.push_back({"no level files found, or no seeds given", ""});
        return report;
    }
    const int seeds = static_cast<int>(options.seeds.size());
    for (std::size_t k = 0; k < options.seeds.size(); ++k) {
        const std::uint32_t seed = options.seeds[k];
        // The swipes asked for, shared out: the first seeds take one more each when they
        // do not divide evenly, and a seed left none plays nothing.
        const int perSeed =
            options.swipes / seeds + (static_cast<int>(k) < options.swipes % seeds ? 1 : 0);
        if (perSeed == 0) {
            continue;
        }
        // Each seed starts at its own share of the levels, so that the seeds together
        // reach every level even when one seed's swipes run out before the last level.
        const std::size_t offset = k * levels.size() / options.seeds.size();
        std::mt19937 pick(seed);
        int done = 0;
        int fruitless = 0; // level starts in a row that allowed no swipe
        for (std::uint32_t start = 1; done < perSeed; ++start) {
            const int level = levels[(offset + start - 1) % levels.size()];
            LevelRun run(options, report, pick);
            const int made = run.play(level, seed * 7919u + start, perSeed - done);
            if (options.progress != nullptr && (done + made) / 1000 > done / 1000) {
                *options.progress << "seed " << seed << ": " << done + made << " swipes"
                                  << std::endl;
            }
            done += made;
            fruitless = made > 0 ? 0 : fruitless + 1;
            if (fruitless > static_cast<int>(levels.size()) * 2) {
                report.breaks.push_back(
                    {"no level offers a legal swipe (seed " + std::to_string(seed) + ")", ""});
                break;
            }
        }
        if (options.progress != nullptr) {
            *options.progress << "seed " << seed << ": " << done << " swipes, "
                              << report.breaks.size() << " breaks so far" << std::endl;
        }
    }
    return report;
}

} // namespace sim
