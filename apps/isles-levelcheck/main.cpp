// isles-levelcheck FILE...: checks level files against the rules every shipped level
// keeps, and reports each broken rule as "FILE: RULE: what". Exit status 0 when every
// file is sound, 1 when one is not, 2 on a usage error.
#include "platform/assets/input_file.h"
#include "tools/levelcheck/level_rules.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The largest shipped level is a few kilobytes; the runner reads no more either.
constexpr std::size_t kMaxLevelBytes = 1 << 20;

void usage() {
    std::fprintf(stderr, "usage: isles-levelcheck [--level N] FILE...\n"
                         "  --level N  check every file as level N (default: the number in\n"
                         "             the file name, \"12.json\" is level 12)\n");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    int forcedLevel = 0;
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
        for (const auto& p : problems) {
            std::fprintf(stderr, "%s: %s: %s\n", path.c_str(), p.rule.c_str(), p.detail.c_str());
        }
        broken += problems.empty() ? 0 : 1;
    }
    std::printf("isles-levelcheck: %zu file(s) checked, %d broken\n", files.size(), broken);
    return broken == 0 ? 0 : 1;
}
