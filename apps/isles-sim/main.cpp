// isles-sim: runs a scenario script against the game, headless, frame by frame.
// Usage: isles-sim FILE|- [--store PATH] [--draw] [--stats FILE] [--verbose]. Frames are
// not drawn unless --draw or --stats asks for it (a headless renderer then counts every
// frame). Dumps go to standard output as JSON lines (their events hold every log line),
// the log to standard error (debug lines only with --verbose). Exit codes: 0 done, 1 a
// level could not be loaded, the asset folder is wrong or the --stats file could not be
// written whole, 2 a bad script line or bad usage (a --store that is no regular file
// among them).
#include "platform/assets/file_utils.h"
#include "platform/assets/input_file.h"
#include "platform/base/log.h"
#include "platform/base/memory_policy.h"
#include "platform/engine/director.h"
#include "platform/engine/frame_recorder.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"
#include "sim/script.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

int usage(const std::string& problem) {
    std::cerr << "isles-sim: " << problem << "\n"
              << "usage: isles-sim FILE|- [--store PATH] [--draw] [--stats FILE] [--verbose]\n";
    return sim::ScriptRunner::ScriptError;
}

} // namespace

int main(int argc, char** argv) {
    engine::keepBigBuffersOutOfTheHeap();
    std::string script;
    std::string statsPath;
    sim::HarnessOptions options;
    options.logToStderr = true;
    options.draw = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--store") {
            if (i + 1 >= argc) {
                return usage("--store needs a path");
            }
            options.storePath = argv[++i];
            // Progress lives in a regular file (or one not made yet), never in a device
            // or a pipe, which would be read for ever or replaced by a file.
            if (const std::string problem = engine::regularFileProblem(options.storePath);
                problem != "does not exist" && problem.rfind("cannot be read", 0) != 0 &&
                !problem.empty()) {
                return usage("the store " + options.storePath + " " + problem);
            }
        } else if (arg == "--stats") {
            if (i + 1 >= argc) {
                return usage("--stats needs a file for the per-frame CSV");
            }
            statsPath = argv[++i];
            options.draw = true; // the counters come from drawing every frame
        } else if (arg == "--draw") {
            options.draw = true;
        } else if (arg == "--verbose" || arg == "-v") {
            engine::setDebugToStderr(true);
        } else if (script.empty()) {
            script = arg;
        } else {
            return usage("more than one script given");
        }
    }
    if (script.empty()) {
        return usage("no script given");
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        // A folder would open and read as an empty script that passes.
        if (const std::string problem = engine::regularFileProblem(script); !problem.empty()) {
            return usage("the script " + script + " " + problem);
        }
        file.open(script);
        if (!file) {
            return usage("cannot open the script " + script);
        }
        in = &file;
    }
    std::string assetError;
    engine::FileUtils::locateAssetRoot(argv[0], &assetError);
    if (!assetError.empty()) {
        std::cerr << "isles-sim: " << assetError << "\n";
        return 1;
    }
    sim::GameHarness harness(options);
    // The frames are drawn by the headless renderer, which batches as the desktop does,
    // so the draw counters are the desktop game's.
    engine::FrameRecorder recorder;
    if (!statsPath.empty()) {
        if (!recorder.open(statsPath)) {
            return usage("cannot write the stats file " + statsPath);
        }
        recorder.attach(*engine::Director::getInstance());
    }
    sim::ScriptRunner runner(harness, std::cout, std::cerr);
    const int status = runner.run(*in);
    if (!recorder.close()) {
        return status == 0 ? 1 : status; // the log said which file
    }
    return status;
}
