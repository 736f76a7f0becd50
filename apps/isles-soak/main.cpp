// isles-soak: random legal swipes over every shipped level, the board checked after
// every settle; each break is printed with the isles-sim script that replays it.
// Usage: isles-soak [--swipes N] [--seeds S,S,...] [--levels N,N,...]
// Exit codes: 0 no break, 1 at least one break, 2 bad usage (a wrong ISLES_ASSETS too).
#include "platform/assets/file_utils.h"
#include "platform/base/memory_policy.h"
#include "sim/soak.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Fills the soak options from the command line, lets sim::runSoak do the playing and checking, and
// prints what it finds. Breaks reach standard output in two ways: through a callback, and from the
// finished report for those without a script. The totals come last, and progress goes to standard
// error so that it does not mix with them.
int usage(const std::string& problem) {
    std::cerr << "isles-soak: " << problem << "\n"
              << "usage: isles-soak [--swipes N] [--seeds S,S,...] [--levels N,N,...]\n";
    return 2;
}

// "a,b,c" of non-negative integers up to `max`; false on anything else.
template <typename T> bool parseList(const std::string& text, T max, std::vector<T>& out) {
    out.clear();
    std::size_t begin = 0;
    // The test is <= so that the empty piece after a final comma is looked at and refused. "3,7"
    // gives 3 from position 0 and 7 from position 2; begin is then 4, past the size of 3, and the
    // loop ends.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        T value{};
        const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
        // from_chars stops at the first character it cannot use, so ptr must have reached the end
        // of the piece; "12x" fails here.
        if (ec != std::errc() || ptr != text.data() + end || value > max) {
            return false;
        }
        out.push_back(value);
        begin = end + 1;
    }
    return !out.empty();
}

} // namespace

int main(int argc, char** argv) {
    engine::keepBigBuffersOutOfTheHeap();
    sim::SoakOptions options;
    options.progress = &std::cerr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage(arg + " needs a value");
        }
        const std::string value = argv[++i];
        std::vector<std::uint32_t> numbers;
        std::vector<int> levels;
        if (arg == "--swipes") {
            if (!parseList<std::uint32_t>(value, 100000000u, numbers) || numbers.size() != 1 ||
                numbers[0] == 0) {
                return usage("--swipes needs a number from 1 to 100000000");
            }
            options.swipes = static_cast<int>(numbers[0]);
        } else if (arg == "--seeds") {
            if (!parseList<std::uint32_t>(value, UINT32_MAX, numbers)) {
                return usage("--seeds needs numbers separated by commas");
            }
            options.seeds = numbers;
        } else if (arg == "--levels") {
            if (!parseList<int>(value, 192, levels) ||
                std::find(levels.begin(), levels.end(), 0) != levels.end()) {
                return usage("--levels needs level numbers (1 to 192) separated by commas");
            }
            options.levels = levels;
        } else {
            return usage("unknown argument " + arg);
        }
    }

    // A wrong asset folder is the command's mistake, not a break in the game.
    std::string assetError;
    engine::FileUtils::locateAssetRoot(argv[0], &assetError);
    if (!assetError.empty()) {
        return usage(assetError);
    }

    options.onBreak = [](const sim::SoakBreak& b) {
        std::cout << "BREAK: " << b.what << "\n";
        if (!b.script.empty()) {
            std::cout << "--- isles-sim script ---\n" << b.script << "--- end ---\n";
        }
        std::cout.flush();
    };
    const sim::SoakReport report = sim::runSoak(options);
    for (const sim::SoakBreak& b : report.breaks) {
        if (b.script.empty()) {
            std::cout << "BREAK: " << b.what << "\n"; // found outside a level: not streamed
        }
    }
    std::cout << "swipes " << report.swipes << ", settles checked " << report.settlesChecked
              << ", level starts " << report.levelStarts << ", wins " << report.wins
              << ", move bonuses reached " << report.moveBonuses << ", win panels "
              << report.winPanels << ", breaks " << report.breaks.size() << "\n";
    return report.breaks.empty() ? 0 : 1;
}
