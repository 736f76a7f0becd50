// Shared helpers of the gameplay-core tests: a harness per test, level files written
// to a private folder, log lines taken from the harness.
#pragma once

#include "game/core/game_scene.h"
#include "sim/level_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace coretest {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.emplace();
        dir = std::filesystem::temp_directory_path() /
              ("isles-core-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        harness.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Writes a level file and returns its absolute path.
    std::string writeFile(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Log lines among the events since the last take.
    std::vector<std::string> takeLogLines() {
        std::vector<std::string> lines;
        for (const std::string& e : harness->takeEvents()) {
            if (e.rfind("log ", 0) == 0) {
                lines.push_back(e.substr(4));
            }
        }
        return lines;
    }

    // Starts an inline level, lets its intro finish and holds the tick, so a test owns
    // every change to the board.
    void startHeld(const sim::LevelSpec& spec, int level = 20) {
        ASSERT_TRUE(harness->startLevelSpec(spec, level));
        harness->holdTick(true);
        harness->wait(3.0);
        GameScene::setInputEnabled(true);
    }

    std::optional<sim::LevelHarness> harness;
    std::filesystem::path dir;
};

} // namespace coretest
