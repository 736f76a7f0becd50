// The soak's board checks and its play loop: each level from a fresh harness, driven by
// the runner's commands, the frames between them counted so that the lines recorded
// replay the run exactly in isles-sim.
#include "sim/soak.h"

#include "game/core/constants.h"
#include "game/core/game_scene.h"
#include "game/core/my_sprite.h"
#include "game/core/utility.h"
#include "game/level/rules.h"
#include "game/match/live_board.h"
#include "game/objectives/special_target_sprite.h"
#include "platform/assets/file_utils.h"
#include "platform/engine/director.h"
#include "sim/script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>
#include <tuple>

namespace sim {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kGravityWait = 0.4; // past the 0.32 s a match waits for gravity
constexpr double kStartSeconds = 20;
constexpr double kSettleSeconds = 60; // a few-colour level can cascade for half a minute
constexpr double kRedealSeconds = 10; // idle check, banner wait and the pieces' flight
constexpr double kBonusSeconds = 6;   // idle check (1.6 s) and the 1.2 s banner, with room
constexpr double kWinPanelSeconds = 240;

std::string at(int r, int c) {
    return " at " + std::to_string(r) + "," + std::to_string(c);
}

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
    return "left";
}

std::string waitLine(long frames) {
    char text[48];
    std::snprintf(text, sizeof text, "wait %.6f", static_cast<double>(frames) * kFrame);
    return text;
}

long framesSoFar() {
    return static_cast<long>(engine::Director::getInstance()->getTotalFrames());
}

// Runs frames until `done` holds, at most `seconds`; counts them into `frames`.
bool runFor(LevelHarness& harness, double seconds, long& frames,
            const std::function<bool()>& done) {
    const long start = framesSoFar();
    const bool ok = harness.loop().runUntil(done, seconds);
    frames += framesSoFar() - start;
    return ok;
}

} // namespace

std::vector<SoakSwipe> legalSwipes(bool specials) {
    // The level's own swap rules decide; the order (each cell's right, then upper
    // neighbour, bottom row first) is the soak's, so its draws pick what they always did.
    const model::Board board = model::liveBoard();
    std::vector<SoakSwipe> out;
    for (int r = 0; r < isles::kVisibleRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            for (const auto& [dr, dc, dir] :
                 {std::tuple{0, 1, Direction::Right}, std::tuple{1, 0, Direction::Up}}) {
                const int r2 = r + dr, c2 = c + dc;
                if (r2 >= isles::kVisibleRows || c2 >= isles::kColumns) {
                    continue;
                }
                const model::SwapKind kind =
                    model::classifySwap(board, model::at(r, c), model::at(r2, c2));
                const bool plainPair = model::isPlainColour(board[r][c].color) &&
                                       model::isPlainColour(board[r2][c2].color);
                const bool take =
                    specials ? model::isLegalSwap(board, model::at(r, c), model::at(r2, c2))
                             : kind == model::SwapKind::Match && plainPair;
                if (take) {
                    out.push_back({r, c, dir});
                }
            }
        }
    }
    return out;
}

bool levelWon() {
    const GameScene* game = GameScene::current;
    if (game == nullptr || game->score < game->level().targetScore) {
        return false;
    }
    return std::all_of(game->targetSlots.begin(), game->targetSlots.end(),
                       [](const auto& slot) { return !slot || slot->remaining == 0; });
}

bool boardStill() {
    engine::Layer* layer = GameScene::gamePlayLayer;
    if (layer == nullptr || (!GameScene::isInputEnabled() && !levelWon())) {
        return false;
    }
    if (layer->getNumberOfRunningActions() >
        layer->getNumberOfRunningActionsByTag(isles::kTagIdleWait)) {
        return false;
    }
    for (engine::Node* child : layer->getChildren()) {
        std::size_t moving = child->getNumberOfRunningActions();
        for (const int tag : {isles::kTagHintFirst, isles::kTagHintSecond, isles::kTagTargetFlight,
                              isles::kTagItemArrowBob}) {
            moving -= std::min(moving, child->getNumberOfRunningActionsByTag(tag));
        }
        if (moving > 0) {
            return false;
        }
    }
    return true;
}

bool settleFully(LevelHarness& harness, double maxSeconds, long* frames) {
    long spent = 0;
    bool settled = false;
    for (double waited = 0; waited < maxSeconds && !settled; waited += kGravityWait) {
        if (!runFor(harness, maxSeconds, spent, boardStill)) {
            break;
        }
        const long before = framesSoFar();
        harness.wait(kGravityWait);
        spent += framesSoFar() - before;
        settled = boardStill();
    }
    if (frames != nullptr) {
        *frames += spent;
    }
    return settled;
}

std::string gridInvariantBreak(bool fullBoard) {
    for (int r = 0; r < isles::kRows; ++r) {
        for (int c = 0; c < isles::kColumns; ++c) {
            const Candy* piece = GameScene::candy_List[r][c];
            if (piece == nullptr) {
                return "no record" + at(r, c);
            }
            if (piece->row != r || piece->column != c) {
                return "record names another cell" + at(r, c);
            }
            if (piece->color == isles::kColorEmpty && piece->sprite) {
                return "empty cell keeps a picture" + at(r, c);
            }
            if (fullBoard && r < isles::kVisibleRows && piece->color == isles::kColorEmpty) {
                return "visible cell left empty on a full board" + at(r, c);
            }
            // Every still tick refills the reservoir, so a settled one has no holes.
            if (r >= isles::kVisibleRows && GameScene::tile_Array[r][c]->kind != 0 &&
                piece->color < 1) {
                return "reservoir cell left unfilled" + at(r, c);
            }
            if (!piece->sprite) {
                continue;
            }
            if (piece->sprite->boardRow != r || piece->sprite->boardColumn != c) {
                return "sprite names another cell" + at(r, c);
            }
            if (piece->sprite->getParent() != GameScene::gamePlayLayer) {
                return "sprite is not on the gameplay layer" + at(r, c);
            }
            const engine::Vec2 centre = Utility::get_X_and_Y(r, c);
            if (r < isles::kVisibleRows &&
                (std::fabs(piece->sprite->getPositionX() - centre.x) > 0.5f ||
                 std::fabs(piece->sprite->getPositionY() - centre.y) > 0.5f)) {
                return "sprite is not on its cell" + at(r, c);
            }
        }
    }
    return "";
}

std::string settledBoardBreak() {
    if (const auto hole = model::holeUnderFallingPiece(model::liveBoard())) {
        return "hole under a piece free to fall" + at(hole->row, hole->column);
    }
    model::Matches lines;
    model::findMatches(model::liveBoard(), lines);
    for (const auto* found : {&lines.horizontal, &lines.vertical}) {
        if (!found->empty()) {
            return "line of three left standing" + at(found->front().row, found->front().column);
        }
    }
    return "";
}

std::vector<int> shippedLevels() {
    std::vector<int> out;
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int n = 1; n <= isles::kLevelCount; ++n) {
        if (files->isFileExist("Level/" + std::to_string(n) + ".json")) {
            out.push_back(n);
        }
    }
    return out;
}

namespace {

// One level played from a fresh harness, as `isles-sim` would play the lines recorded.
class LevelRun {
public:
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
        if (frames_ > 0) {
            script << waitLine(frames_) << "\n";
        }
        script << "dump\n";
        b.script = script.str();
        if (options_.onBreak) {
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
            if (!runFor(harness_, kStartSeconds, frames_,
                        [] { return GameScene::hintCheck && GameScene::isInputEnabled(); })) {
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
                return GameScene::current != nullptr && GameScene::current->resultPanelShown;
            })) {
            broke("the move bonus never led to the win panel");
            return;
        }
        ++report_.winPanels;
    }

    const SoakOptions& options_;
    SoakReport& report_;
    std::mt19937& pick_;
    LevelHarness harness_;
    std::ostringstream sink_;
    ScriptRunner runner_;
    std::vector<std::string> lines_;
    long frames_ = 0;
    int level_ = 0;
    std::uint32_t seed_ = 0;
    int swipes_ = 0;
};

} // namespace

SoakReport runSoak(const SoakOptions& options) {
    SoakReport report;
    std::vector<int> levels = options.levels;
    if (levels.empty()) {
        LevelHarness probe;
        levels = shippedLevels();
    }
    if (levels.empty() || options.seeds.empty()) {
        report.breaks.push_back({"no level files found, or no seeds given", ""});
        return report;
    }
    const int seeds = static_cast<int>(options.seeds.size());
    const int perSeed = (options.swipes + seeds - 1) / seeds;
    for (std::size_t k = 0; k < options.seeds.size(); ++k) {
        const std::uint32_t seed = options.seeds[k];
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
