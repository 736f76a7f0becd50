// isles-levelcheck FILE...: checks level files against the rules every shipped level
// keeps, and reports each broken rule as "FILE: RULE: what". Exit status 0 when every
// file is sound (or breaks only what the allow-list lets it), 1 when one is not, 2 on a
// usage error.
#include "platform/assets/input_file.h"
#include "tools/levelcheck/level_rules.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The largest shipped level is a few kilobytes; the runner reads no more either.
constexpr std::size_t kMaxLevelBytes = 1 << 20;

void usage() {
    std::fprintf(stderr,
                 "usage: isles-levelcheck [--level N] [--allow LIST] FILE...\n"
                 "  --level N     check every file as level N (default: the number in\n"
                 "                the file name, \"12.json\" is level 12)\n"
                 "  --allow LIST  known exceptions, one \"LEVEL RULE WHY\" a line: still\n"
                 "                reported, marked allowed, and the file is not counted broken\n");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    int forcedLevel = 0;
    std::vector<levelcheck::Allowance> allowed;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--level") {
            if (i + 1 >= argc) {
                usage();
                return 2;
            }
            const std::string value = argv[++i];
            forcedLevel = levelcheck::levelNumberFromPath(value + ".json");
            if (forcedLevel < 1) {
                std::fprintf(stderr, "isles-levelcheck: --level needs a level number, not \"%s\"\n",
                             value.c_str());
                return 2;
            }
        } else if (arg == "--allow") {
            std::string text, error;
            if (i + 1 >= argc) {
                usage();
                return 2;
            }
            const std::string list = argv[++i];
            if (const std::string problem = engine::readInputFile(list, kMaxLevelBytes, text);
                !problem.empty()) {
                std::fprintf(stderr, "isles-levelcheck: the allow-list %s %s\n", list.c_str(),
                             problem.c_str());
                return 2;
            }
            if (!levelcheck::parseAllowances(text, allowed, error)) {
                std::fprintf(stderr, "isles-levelcheck: %s: %s\n", list.c_str(), error.c_str());
                return 2;
            }
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        usage();
        return 2;
    }
    int broken = 0;
    int excused = 0;
    std::vector<const levelcheck::Allowance*> used;
    for (const std::string& path : files) {
        // Nothing but a regular file of a level's size is read: /dev/zero never ends.
        std::string text;
        if (const std::string problem = engine::readInputFile(path, kMaxLevelBytes, text);
            !problem.empty()) {
            std::fprintf(stderr, "%s: shape: the file %s\n", path.c_str(), problem.c_str());
            ++broken;
            continue;
        }
        const int level = forcedLevel > 0 ? forcedLevel : levelcheck::levelNumberFromPath(path);
        const auto problems = levelcheck::checkLevelText(text, level);
        int refused = 0;
        for (const auto& p : problems) {
            const levelcheck::Allowance* a = levelcheck::allowanceFor(allowed, level, p.rule);
            if (a == nullptr) {
                std::fprintf(stderr, "%s: %s: %s\n", path.c_str(), p.rule.c_str(),
                             p.detail.c_str());
                ++refused;
                continue;
            }
            std::fprintf(stderr, "%s: %s (allowed: %s): %s\n", path.c_str(), p.rule.c_str(),
                         a->why.c_str(), p.detail.c_str());
            used.push_back(a);
        }
        broken += refused > 0 ? 1 : 0;
        excused += refused == 0 && !problems.empty() ? 1 : 0;
    }
    // An exception nothing needs any more is to be taken off the list.
    for (const levelcheck::Allowance& a : allowed) {
        if (std::find(used.begin(), used.end(), &a) == used.end()) {
            std::fprintf(stderr,
                         "isles-levelcheck: the allow-list lets level %d break \"%s\", "
                         "which none of the files checked does\n",
                         a.level, a.rule.c_str());
        }
    }
    std::printf("isles-levelcheck: %zu file(s) checked, %d broken", files.size(), broken);
    if (excused > 0) {
        std::printf(", %d with allowed problems only", excused);
    }
    std::printf("\n");
    return broken == 0 ? 0 : 1;
}
