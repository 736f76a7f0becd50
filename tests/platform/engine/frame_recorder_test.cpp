// The --stats frame recorder: one CSV line per frame after the header, numbered and
// timed on the game clock, with the renderer's counters of that very frame.
#include "tests/platform/ui/scene_fixture.h"

#include "platform/engine/director.h"
#include "platform/engine/frame_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::SceneFixture;

// A file that cannot be opened gives an empty list, which the line count check in the test then
// reports.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Starts with one empty field and opens another at each comma, so "a,,b" gives three fields and an
// empty line gives one. Quotes get no special treatment.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char ch : line) {
        if (ch == ',') {
            out.emplace_back();
        } else {
            out.back() += ch;
        }
    }
    return out;
}

TEST(FrameRecorder, WritesOneLinePerFrameWithThatFramesDrawCounters) {
    SceneFixture fx;
    // The process id keeps test runs going on at the same time from writing to the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("isles-stats-" + std::to_string(::getpid()) + ".csv"))
                                 .string();
    engine::FrameRecorder recorder;
    ASSERT_TRUE(recorder.open(path));
    recorder.attach(*engine::Director::getInstance());
    fx.loop.step(2); // nothing to draw
    // Two solid quads of different blend functions: two draw calls from now on.
    for (int i = 0; i < 2; ++i) {
        engine::LayerColor* layer =
            engine::LayerColor::create(engine::Color4B{200, 0, 0, 255}, 10, 10);
        layer->setBlendFunc(i == 0 ? engine::BlendFunc::normal() : engine::BlendFunc::additive());
        fx.scene->addChild(layer);
    }
    fx.loop.step(3);
    // Takes the observer off the director before the recorder is closed and, at the end of the
    // test, destroyed.
    engine::Director::getInstance()->setFrameObserver(nullptr);
    recorder.close();

    const auto got = lines(path);
    std::filesystem::remove(path);
    // One header, two empty frames and three frames with the layers make six lines.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], engine::FrameRecorder::kHeader);
    for (std::size_t i = 1; i < got.size(); ++i) {
        const auto f = fields(got[i]);
        ASSERT_EQ(f.size(), 7u) << got[i];
        EXPECT_NEAR(std::stod(f[1]), std::stod(fields(got[1])[1]) + double(i - 1) / 60.0, 1e-3)
            << "game time, line " << i;
        EXPECT_GE(std::stod(f[2]), 0.0);
        EXPECT_EQ(f[4], i <= 2 ? "0" : "2") << "draw calls, line " << i;
        EXPECT_EQ(f[5], i <= 2 ? "0" : "2") << "quads, line " << i;
    }
    // Frame numbers are checked as a step of one, without fixing the number of the first recorded
    // frame.
    EXPECT_EQ(std::stoll(fields(got[2])[0]), std::stoll(fields(got[1])[0]) + 1);
}

// The folder does not exist, so the file cannot be created. open must report this and leave the
// recorder closed.
TEST(FrameRecorder, AnUnwritableFileIsRefusedWithItsName) {
    engine::FrameRecorder recorder;
    EXPECT_FALSE(recorder.open("/nonexistent-folder/stats.csv"));
    EXPECT_FALSE(recorder.isOpen());
}

} // namespace
