/*
 * Ties one harness and one recorder to the script file between begin() and end(). A non-null
 * recorder_ marks a recording in progress, so end() returns at once after a failed level load or
 * an earlier end().
 */
#include "play_recording.h"

#include "platform/base/random.h"

#include <cstdio>
#include <iostream>

bool PlayRecording::begin(const std::string& path, std::uint32_t seed, int level,
                          GameApplication& app) {
    path_ = path;
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        std::fprintf(stderr, "sweet-isles: cannot write the recording \"%s\"\n", path.c_str());
        return false;
    }
    sim::HarnessOptions options;
    options.attach = true;
    options.progress = &app.progress();
    options.settings = &app.settings();
    harness_ = std::make_unique<sim::LevelHarness>(options);
    recorder_ = std::make_unique<sim::PlayRecorder>(file_);
    recorder_->writeHeader(seed, level);
    // Seeding comes before startLevel() so that random draws made while the level starts already
    // follow the recorded seed.
    engine::seedRandom(seed);
    if (!harness_->startLevel(level)) {
        std::fprintf(stderr, "sweet-isles: level %d could not be loaded for the recording\n",
                     level);
        recorder_.reset(); // nothing was recorded: end() has nothing to write
        return false;
    }
    recorder_->start();
    return true;
}

void PlayRecording::end() {
    if (!recorder_) {
        return;
    }
    recorder_->finish();
    // Closing flushes the buffered output, so the check below also catches writes that fail only
    // now.
    file_.close();
    if (!file_) {
        std::fprintf(stderr, "sweet-isles: the recording \"%s\" could not be written in full\n",
                     path_.c_str());
    } else {
        std::fprintf(stderr, "sweet-isles: the play is recorded in \"%s\"\n", path_.c_str());
    }
    // Must run before harness_ is reset, since the dump comes from it.
    std::cout << harness_->dumpJson() << std::endl;
    recorder_.reset();
    harness_.reset();
}
