// Monte-Carlo rollouts on the level model: the candidates are the swaps the greedy
// look-ahead values most; each is played on a copy of the level, whose own source is
// reseeded so every rollout meets refills of its own, and the greedy bot plays the game
// on to its win or loss. The candidate with the best mean outcome is played.
#include "bot/search.h"

#include "bot/model_run.h"
#include "bot/seed_mix.h"
#include "game/level/play.h"
#include "game/level/rules.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace bot {

namespace {

// The swaps played out: few enough that each gets several rollouts at the default
// budget, enough that a swap the greedy look-ahead misjudges is among them.
constexpr int kCandidates = 4;
// More swaps than any level has moves: a rollout whose level never ends stops here.
constexpr int kMaxRolloutSwaps = 2000;
// A loss is worth at most this: any win is worth more than any loss.
constexpr double kLossCeiling = 0.9;

std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
    return seedMix((static_cast<std::uint64_t>(a) << 32) ^ b);
}

// The share of what was still open at `from` (the score to the target score, each target
// counter) that `to` has done, 0 to 1.
double progress(const model::Level& from, const model::Level& to) {
    double sum = 0;
    int parts = 0;
    if (from.score < from.targetScore) {
        const double need = from.targetScore - from.score;
        sum += std::clamp((to.score - from.score) / need, 0.0, 1.0);
        ++parts;
    }
    for (std::size_t i = 0; i < from.targets.size(); ++i) {
        const model::TargetSlot& open = from.targets[i];
        if (open.kind != 0 && open.remaining > 0) {
            const double done = open.remaining - std::max(0, to.targets[i].remaining);
            sum += std::clamp(done / open.remaining, 0.0, 1.0);
            ++parts;
        }
    }
    return parts > 0 ? sum / parts : 1.0;
}

// The candidates, best greedy value first (the board's order among equals).
std::vector<Swap> candidates(const model::Level& level, const std::vector<Swap>& swaps) {
    const Goals goals = goalsOf(level);
    std::vector<double> values(swaps.size());
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        values[i] = value(simulate(level.board(), swaps[i], goals), goals);
    }
    std::vector<std::size_t> order(swaps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] > values[b] + 1e-9; });
    std::vector<Swap> best;
    for (std::size_t i = 0; i < order.size() && best.size() < kCandidates; ++i) {
        best.push_back(swaps[order[i]]);
    }
    return best;
}

std::optional<Swap> search(const model::Level& level, const SearchSettings& settings,
                           std::mt19937& rng) {
    const std::vector<Swap> swaps = model::legalSwaps(level.board());
    if (swaps.empty()) {
        return std::nullopt;
    }
    // One draw per move: the rollouts' seeds follow from it, so the game's seed decides.
    const std::uint32_t base = static_cast<std::uint32_t>(rng());
    const std::vector<Swap> tried = candidates(level, swaps);
    if (tried.size() == 1) {
        return tried.front();
    }
    // Sequential halving: each round spends its share of the budget evenly on the swaps
    // still in, then the worse half goes; a swap's mean counts all its rollouts so far.
    int rounds = 0;
    for (std::size_t n = tried.size(); n > 1; n = (n + 1) / 2) {
        ++rounds;
    }
    std::vector<std::size_t> in(tried.size());
    std::iota(in.begin(), in.end(), std::size_t{0});
    std::vector<double> sum(tried.size(), 0.0);
    std::vector<int> played(tried.size(), 0);
    const auto mean = [&](std::size_t i) { return played[i] > 0 ? sum[i] / played[i] : 0.0; };
    for (int round = 0; round < rounds && in.size() > 1; ++round) {
        const int perSwap = std::max(1, settings.budget / rounds / static_cast<int>(in.size()));
        for (const std::size_t i : in) {
            // Rollout k of every candidate starts from the same seed: the candidates are
            // compared on the same refills as far as their boards let them.
            for (int k = 0; k < perSwap; ++k) {
                const auto n = static_cast<std::uint32_t>(played[i]);
                sum[i] += rollout(level, tried[i], mix(base, n));
                ++played[i];
            }
        }
        std::stable_sort(in.begin(), in.end(),
                         [&](std::size_t a, std::size_t b) { return mean(a) > mean(b) + 1e-9; });
        in.resize((in.size() + 1) / 2);
    }
    const std::size_t best = in.front();
    return tried[best];
}

} // namespace

double rollout(const model::Level& start, const Swap& swap, std::uint32_t seed) {
    model::Level level = start;
    level.ownRandom().seed(seed);
    std::mt19937 rng(mix(seed, 0x5EA4C4u));
    model::NoEvents events;
    model::playSwap(level, swap.first, swap.second, events);
    for (int swaps = 0; swaps < kMaxRolloutSwaps; ++swaps) {
        // The end check without the move bonus: a win is a win, whatever the bonus adds.
        if (level.collectDue) {
            model::settle(level, events);
        }
        if (level.isWon()) {
            return 1.0 + (1.0 + level.moves) / (1.0 + start.moves);
        }
        if (model::checkEnd(level, events) != model::Outcome::Playing) {
            break;
        }
        const std::optional<Swap> next = choose(level.board(), goalsOf(level), Policy::Greedy, rng);
        if (!next) {
            break;
        }
        model::playSwap(level, next->first, next->second, events);
    }
    return kLossCeiling * progress(start, level);
}

std::optional<Swap> chooseOnLevel(const model::Level& level, Policy policy,
                                  const SearchSettings& settings, std::mt19937& rng) {
    switch (policy) {
    case Policy::Search:
        return search(level, settings, rng);
    case Policy::Player: {
        // A draw in [0, 1) decides whether this move is thought through.
        const double u = static_cast<double>(rng() >> 8) / static_cast<double>(1u << 24);
        if (u < settings.strength) {
            return search(level, settings, rng);
        }
        return choose(level.board(), goalsOf(level), Policy::Greedy, rng);
    }
    case Policy::Greedy:
    case Policy::Random:
        break;
    }
    return choose(level.board(), goalsOf(level), policy, rng);
}

} // namespace bot
