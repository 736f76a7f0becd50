// Playing one game on the model: read the level file, start the level, then choose,
// swap and resolve until the level's end check says won or lost.
#include "bot/model_run.h"

#include "game/core/level_file_sequence.h"
#include "game/level/play.h"
#include "game/level/rules.h"
#include "game/level/targets.h"
#include "platform/base/random.h"

#include <ctime>
#include <limits>
#include <random>

namespace bot {

namespace {

// Plays and checks bot games on the level model alone. playOnModel seeds the shared source, reads
// and starts the level, then repeats end check, choice and swap; chooseOnLevel makes the choice
// with a generator seeded from the game's seed. replayOnModel seeds a generator the same way and
// asks again at each swap of a journal, so the two agree only while every swap costs exactly one
// chooseOnLevel call. goalsOf condenses the target slots into the counts the policies score by.
double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// More swaps than any level has moves: a level whose end never comes is given up.
constexpr int kMaxSwaps = 2000;

} // namespace

Goals goalsOf(const model::Level& level) {
    Goals goals;
    for (const model::TargetSlot& slot : level.targets) {
        // Slots of one kind add up: two slots of kind 3 with 4 and 6 left give remaining[3] = 10.
        // Kinds out of range are skipped, so index 0 stays zero.
        if (slot.kind >= 1 && slot.kind <= model::kTargetKinds) {
            goals.remaining[static_cast<std::size_t>(slot.kind)] += slot.remaining;
        }
    }
    goals.movesLeft = level.moves;
    return goals;
}

GameResult playOnModel(const GameSetup& setup) {
    GameResult result;
    const double cpuStart = cpuNow();
    // The starting colours come from the shared source, as when the game reads the file.
    engine::seedRandom(setup.seed);
    // Each game reads its file afresh: what it plays never depends on the game before.
    LevelFileSequence files;
    if (!files.read(setup.levelFile, setup.level)) {
        result.problem = "level " + std::to_string(setup.level) + " (" + setup.levelFile +
                         ") could not be loaded";
        result.cpuSeconds = cpuNow() - cpuStart;
        return result;
    }
    model::Level level;
    level.start(files.levelStart());
    // Drawn after the file has taken its colours from the shared source; an earlier draw would
    // shift both the starting board and this seed.
    level.ownRandom().seed(
        static_cast<std::uint32_t>(engine::randomInt(0, std::numeric_limits<int>::max())));
    result.loaded = true;
    if (setup.journal != nullptr) {
        level.keepJournal(setup.journal);
    }

    std::mt19937 rng(setup.seed);
    model::NoEvents events;
    model::settle(level, events);
    model::Outcome outcome = model::Outcome::Playing;
    for (int swaps = 0; swaps < kMaxSwaps; ++swaps) {
        // Read before checkEnd, which gives the move bonus, so movesLeft is the count at the
        // moment play stopped.
        const int movesBefore = level.moves;
        outcome = model::checkEnd(level, events);
        if (outcome != model::Outcome::Playing) {
            result.movesLeft = movesBefore;
            break;
        }
        // Stored only once the game is known to go on, so boards[i] is the board swaps[i] was
        // chosen on; a stuck game has one board more.
        if (setup.keepBoards) {
            result.boards.push_back(level.board());
        }
        const std::optional<Swap> swap = chooseOnLevel(level, setup.policy, setup.search, rng);
        if (!swap) {
            result.hung = true;
            result.problem = "level " + std::to_string(setup.level) +
                             " stuck on the model: no legal swap after a re-deal (seed " +
                             std::to_string(setup.seed) + ")";
            break;
        }
        model::playSwap(level, swap->first, swap->second, events);
        result.swaps.push_back(*swap);
        ++result.movesPlayed;
    }
    if (outcome == model::Outcome::Playing && !result.hung) {
        result.hung = true;
        result.problem = "level " + std::to_string(setup.level) + " did not end on the model";
    }
    result.won = outcome == model::Outcome::Won;
    result.score = level.score;
    result.stars = model::starsOf(level);
    result.finalState = model::stateOf(level);
    level.keepJournal(nullptr);
    result.cpuSeconds = cpuNow() - cpuStart;
    return result;
}

model::ReplayResult replayOnModel(const GameSetup& setup, const model::Journal& journal,
                                  const GameResult& game) {
    std::mt19937 rng(setup.seed);
    std::size_t swaps = 0;
    const model::SwapCheck sameChoice = [&](const model::Level& level, const model::Step& swap) {
        const std::optional<Swap> chosen = chooseOnLevel(level, setup.policy, setup.search, rng);
        // Counted before the comparison, so the total includes a swap that differs.
        const std::size_t n = swaps++;
        if (!chosen || !(chosen->first == swap.a) || !(chosen->second == swap.b)) {
            return "swap " + std::to_string(n + 1) + ": the policy chooses another swap on the " +
                   "model's board";
        }
        return std::string();
    };
    model::ReplayResult result = model::replay(journal, game.finalState, sameChoice);
    // Agreement at each journalled swap does not prove equal length: 20 swaps replayed against 21
    // in the game still counts as a difference, reported past the last step.
    if (result.same && swaps != game.swaps.size()) {
        result.same = false;
        result.step = journal.steps().size();
        result.what = std::to_string(swaps) + " swaps selected on the model, " +
                      std::to_string(game.swaps.size()) + " in the game";
    }
    return result;
}

} // namespace bot
