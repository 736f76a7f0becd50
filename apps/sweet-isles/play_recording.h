// The desktop game's --record: the level is started the way the runner's "seed S" and
// "level N" start it, then every touch, drag, release and back key of the player is
// written down with its frame, so isles-sim and --script replay the play exactly.
#pragma once

#include "menus/game_application.h"
#include "sim/level_harness.h"
#include "sim/play_recorder.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

class PlayRecording {
public:
    // Opens the script file, seeds the random source, starts the level in the window
    // and starts recording; the level plays with the application's progress and
    // settings. False (with a message on standard error) when the file cannot be
    // written or the level cannot be loaded.
    bool begin(const std::string& path, std::uint32_t seed, int level, GameApplication& app);
    // Writes the frames since the last input and the final "dump", and prints that
    // dump of the game as it ends on standard output (to compare with the replay).
    void end();

private:
    std::string path_;
    std::ofstream file_;
    std::unique_ptr<sim::LevelHarness> harness_;
    std::unique_ptr<sim::PlayRecorder> recorder_;
};
