// The desktop game's command line: start level, random seed, mute, window size, and a
// screenshot taken after some game time or frames. Parsing is a pure function so the
// rules (and the usage errors) are checked without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    int level = 0; // 0 = the world map after loading
    std::optional<std::uint32_t> seed;
    bool mute = false;
    bool noVideo = false;                  // the host answers that no rewarded video is to be had
    int windowWidth = 0, windowHeight = 0; // 0 = fit the screen
    std::string screenshot;                // "" = none
    std::optional<double> afterSeconds;    // game time before the screenshot
    std::optional<long> afterFrames;       // or frames before it
    std::string script;                    // scenario played in the window first, "" = none
    std::string storePath;                 // saved progress; "" = the player's data folder
    std::string statsPath;                 // per-frame CSV of frame costs; "" = none
    std::string record;                    // the play written down as a script, "" = none
    bool verbose = false;                  // debug lines on standard error too
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error; // "" when the command line is usable
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

// What stops the game before it opens a window, from the options and the environment:
// a --script that is not a readable file (exit status 2), or no display to open a window
// on (status 1; only --screenshot runs without one, off screen). Status 0: go on.
struct StartupProblem {
    std::string message;
    int exitStatus = 0;
};
StartupProblem checkStartup(const Options& options, const char* x11Display,
                            const char* waylandDisplay);
std::string usageText(const std::string& program);

} // namespace desktop
