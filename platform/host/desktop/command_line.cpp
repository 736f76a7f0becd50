/*
 * Reads the arguments in one left-to-right pass into an Options, then judges how they combine, and
 * hands back the first problem found as text instead of printing or exiting. The value parsers
 * write their outputs only on success, so a rejected value never reaches the options. A second
 * step, checkStartup, covers what depends on the machine: it looks at the file system and at the
 * two display names its caller passes in.
 */
#include "platform/host/desktop/command_line.h"

#include "platform/assets/input_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace desktop {

namespace {

// The whole text must be one decimal number within min and max, both included. strtol skips
// leading blanks and takes a sign, so "+7" passes, while "7x" fails because `end` stops at the x.
bool parseLong(const std::string& text, long min, long max, long& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number fail.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan". The finite test is needed for NaN, which compares false
    // with both bounds and would slip through them. The upper bound is one day, 86400 seconds
    // included.
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value) || value < 0.0 ||
        value > 24.0 * 3600.0) {
        return false;
    }
    out = value;
    return true;
}

bool parseWindow(const std::string& text, int& w, int& h) {
    // The split is at the first small x: "1280x720" gives 1280 and 720. In "1280x720x2" the second
    // part is "720x2", which parseLong refuses, and "x720" fails on its empty first part.
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    long lw = 0, lh = 0;
    if (!parseLong(text.substr(0, x), 64, 16384, lw) ||
        !parseLong(text.substr(x + 1), 64, 16384, lh)) {
        return false;
    }
    w = int(lw);
    h = int(lh);
    return true;
}

} // namespace

// `args` must not hold the program's name, since the first element is already read as an option. A
// repeated option overwrites the earlier one. --help does not end the pass, so a bad argument
// after it still gives an error.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Returns a copy of the result with the error set, so `return fail(...)` ends the pass at
        // the first bad argument; options read before it stay filled in.
        auto fail = [&](const std::string& why) {
            result.error = why;
            return result;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--no-video") {
            o.noVideo = true;
        } else if (arg == "--verbose" || arg == "-v") {
            o.verbose = true;
        } else if (arg == "--level" || arg == "--seed" || arg == "--window" ||
                   arg == "--screenshot" || arg == "--after" || arg == "--frames" ||
                   arg == "--script" || arg == "--store" || arg == "--record" || arg == "--stats") {
            if (!hasValue) {
                return fail(arg + " needs a value");
            }
            // Stepping i here consumes the value, so the loop goes on with the next option. `arg`
            // is bound to the element, not to the index, and still names the option afterwards.
            // The value is taken whatever it looks like: in "--level --mute" it is "--mute", which
            // the number parser refuses.
            const std::string& value = args[++i];
            long number = 0;
            if (arg == "--level") {
                // The minimum of 1 keeps 0 free to mean that no level was given, which the
                // --record check below relies on.
                if (!parseLong(value, 1, 100000, number)) {
                    return fail("--level wants a level number from 1, not \"" + value + "\"");
                }
                o.level = int(number);
            } else if (arg == "--seed") {
                // The upper bound is the largest 32-bit unsigned value, so the cast keeps the
                // number whole. A seed of 0 still counts as given, because the field is optional.
                if (!parseLong(value, 0, 0xffffffffL, number)) {
                    return fail("--seed wants a number from 0 to 4294967295, not \"" + value +
                                "\"");
                }
                o.seed = std::uint32_t(number);
            } else if (arg == "--window") {
                if (!parseWindow(value, o.windowWidth, o.windowHeight)) {
                    return fail("--window wants WIDTHxHEIGHT (64 to 16384 each), not \"" + value +
                                "\"");
                }
            } else if (arg == "--screenshot") {
                // rfind at position 0 is a "starts with" test: "--screenshot --mute" is reported
                // as a missing name rather than writing a file called "--mute". The other path
                // options use the same test; a file really named so can be given as "./--name".
                if (value.empty() || value.rfind("--", 0) == 0) {
                    return fail("--screenshot wants a file name");
                }
                o.screenshot = value;
            } else if (arg == "--store") {
                if (value.empty() || value.rfind("--", 0) == 0) {
                    return fail("--store wants a file for the saved progress");
                }
                o.storePath = value;
            } else if (arg == "--stats") {
                if (value.empty() || value.rfind("--", 0) == 0) {
                    return fail("--stats wants a file for the per-frame CSV");
                }
                o.statsPath = value;
            } else if (arg == "--script") {
                if (value.empty() || value.rfind("--", 0) == 0) {
                    return fail("--script wants a scenario file (see docs/isles-sim.md)");
                }
                o.script = value;
            } else if (arg == "--record") {
                if (value.empty() || value.rfind("--", 0) == 0) {
                    return fail("--record wants a file to write the play to");
                }
                o.record = value;
            } else if (arg == "--after") {
                double seconds = 0;
                if (!parseSeconds(value, seconds)) {
                    return fail("--after wants seconds of game time, not \"" + value + "\"");
                }
                o.afterSeconds = seconds;
            } else {
                // Only --frames is left for this branch. An option added to the list above without
                // a branch of its own would be read as a frame count.
                if (!parseLong(value, 1, 100000000, number)) {
                    return fail("--frames wants a frame count from 1, not \"" + value + "\"");
                }
                o.afterFrames = number;
            }
        } else {
            return fail("unknown option \"" + arg + "\"");
        }
    }
    // Combinations wait until all arguments are read, so the options may come in any order. The
    // first rule that matches gives the message. The optionals are tested for presence, not value:
    // "--after 0" without --screenshot is an error too.
    if (o.screenshot.empty() && (o.afterSeconds || o.afterFrames)) {
        result.error = "--after and --frames go with --screenshot";
    } else if (!o.script.empty() && (o.afterSeconds || o.afterFrames)) {
        result.error = "with --script the screenshot is taken when the script ends; drop "
                       "--after and --frames";
    } else if (o.afterSeconds && o.afterFrames) {
        result.error = "--after and --frames cannot both be given";
    } else if (!o.record.empty() && o.level == 0) {
        result.error = "--record goes with --level N: a recorded play starts on a level";
    } else if (!o.record.empty() && (!o.script.empty() || !o.screenshot.empty())) {
        result.error = "--record is for the player's own play; drop --script and --screenshot";
    }
    return result;
}

// Checks the script, then the store, then the display, and returns the first problem. Either
// display name may be null.
StartupProblem checkStartup(const Options& options, const char* x11Display,
                            const char* waylandDisplay) {
    if (!options.script.empty()) {
        // A folder would open and play as an empty script.
        if (const std::string problem = engine::regularFileProblem(options.script);
            !problem.empty()) {
            return {"the script \"" + options.script + "\" " + problem, 2};
        }
    }
    if (!options.storePath.empty()) {
        // A device or a pipe would be read for ever or renamed over: only a regular file
        // (or none yet) holds the progress.
        std::error_code ec;
        // The error_code form does not throw. A path that does not exist yet gives a status for
        // which exists() is false, so a first run passes. Links are followed, so a link to a
        // regular file is accepted.
        const auto status = std::filesystem::status(options.storePath, ec);
        if (std::filesystem::exists(status) &&
            status.type() != std::filesystem::file_type::regular &&
            status.type() != std::filesystem::file_type::directory) {
            return {"the store \"" + options.storePath +
                        "\" is not a regular file (a device, a pipe or a socket)",
                    2};
        }
    }
    // A variable that is set but empty counts as no display, the same as a null one.
    const auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
    // Without one SDL quietly opens a hidden window and the game would run unseen for ever.
    if (options.screenshot.empty() && !set(x11Display) && !set(waylandDisplay)) {
        return {"no display (neither DISPLAY nor WAYLAND_DISPLAY is set): run it on a desktop "
                "or under xvfb-run; only --screenshot runs without one",
                1};
    }
    return {};
}

// The list is written by hand, so an option added to parseCommandLine needs its line here as well.
std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --level N            start level N after loading (instead of the world map)\n"
           "  --seed S             seed the game's random source\n"
           "  --mute               no sound\n"
           "  --verbose, -v        also write the debug lines (host calls, levels drawn,\n"
           "                       how frames are presented) to standard error\n"
           "  --no-video           no rewarded video: out of moves, the fail panel comes\n"
           "                       at once instead of the offer of five more moves\n"
           "  --window WxH         window size in pixels (default: fits the screen)\n"
           "  --screenshot PATH    save the frame as a PNG and exit, after\n"
           "      --after SECONDS  this much game time (default 0: the first frame), or\n"
           "      --frames N       this many frames\n"
           "  --store PATH         keep the saved progress in PATH (default:\n"
           "                       $XDG_DATA_HOME/sweet-isles/progress.xml)\n"
           "  --stats FILE         write one CSV line per frame: frame, game time, update and\n"
           "                       draw microseconds, draw calls, quads, texture switches\n"
           "  --script FILE        play a scenario script (the isles-sim language) in the\n"
           "                       window first; with --screenshot the frame is saved when\n"
           "                       the script ends, else the game goes on from there\n"
           "  --record FILE        write the play on --level N as a script (seed, level,\n"
           "                       every touch, drag, release and back key with its timing)\n"
           "                       that isles-sim FILE and --script FILE replay\n"
           "keys: F3 frame statistics, F11 fullscreen, F12 screenshot-NNN.png,\n"
           "      Escape/Backspace back\n"
           "the window's place is kept beside the progress file (progress.xml.window)\n";
}

} // namespace desktop
