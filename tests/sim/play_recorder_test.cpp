// Recorded plays: a play driven through the dispatcher is written down as a script,
// and the script run again from a fresh start ends on the very same state; the lines
// written for touches off the board, releases away from the last drag and the back key.
#include "platform/base/random.h"
#include "platform/engine/director.h"
#include "sim/game_harness.h"
#include "sim/level_harness.h"
#include "sim/play_recorder.h"
#include "sim/script.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

struct Move {
    int row, column;
    sim::Direction direction;
};

// A swap of two neighbouring plain pieces that makes a line of three, read off the
// dump's cells ([color, special, kind, stone, hasSprite], row 0 first).
std::optional<Move> findMove(const std::string& dumpText) {
    rapidjson::Document dump;
    dump.Parse(dumpText.c_str());
    const auto& cells = dump["cells"];
    int colour[8][8];
    bool movable[8][8];
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const auto& cell = cells[r][c];
            colour[r][c] = cell[0].GetInt();
            movable[r][c] = colour[r][c] >= 1 && colour[r][c] <= 5 && cell[1].GetInt() == 0 &&
                            cell[2].GetInt() >= 1 && cell[3].GetInt() == 0;
        }
    }
    auto lineAt = [&](int r, int c) {
        const int k = colour[r][c];
        auto same = [&](int rr, int cc) {
            return rr >= 0 && rr < 8 && cc >= 0 && cc < 8 && movable[rr][cc] && colour[rr][cc] == k;
        };
        int across = 1, up = 1;
        for (int d = 1; same(r, c - d); ++d)
            ++across;
        for (int d = 1; same(r, c + d); ++d)
            ++across;
        for (int d = 1; same(r - d, c); ++d)
            ++up;
        for (int d = 1; same(r + d, c); ++d)
            ++up;
        return across >= 3 || up >= 3;
    };
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const Move tries[] = {{r, c, sim::Direction::Right}, {r, c, sim::Direction::Up}};
            for (const Move& m : tries) {
                const int r2 = m.direction == sim::Direction::Up ? r + 1 : r;
                const int c2 = m.direction == sim::Direction::Right ? c + 1 : c;
                if (r2 >= 8 || c2 >= 8 || !movable[r][c] || !movable[r2][c2] ||
                    colour[r][c] == colour[r2][c2]) {
                    continue;
                }
                std::swap(colour[r][c], colour[r2][c2]);
                const bool match = lineAt(r, c) || lineAt(r2, c2);
                std::swap(colour[r][c], colour[r2][c2]);
                if (match) {
                    return m;
                }
            }
        }
    }
    return std::nullopt;
}

std::string withoutEvents(const std::string& dump) {
    const auto at = dump.find(",\"events\"");
    return at == std::string::npos ? dump : dump.substr(0, at);
}

// Records a play on level 10 in a view of the given frame size; returns the script
// and the state the play ended on.
struct Recorded {
    std::string script;
    std::string end;
    int moves = 0;
};

Recorded recordPlay(const engine::Size& frame) {
    constexpr std::uint32_t kSeed = 21;
    constexpr int kLevel = 10;
    std::ostringstream script;
    Recorded r;
    sim::GameHarness harness;
    engine::Director* director = engine::Director::getInstance();
    director->getOpenGLView()->setFrameSize(frame);
    director->updateDesignResolution();
    sim::PlayRecorder recorder(script);
    recorder.writeHeader(kSeed, kLevel);
    engine::seedRandom(kSeed);
    EXPECT_TRUE(harness.startLevel(kLevel));
    recorder.start();
    EXPECT_TRUE(harness.settle());
    // A touch beside the board that goes nowhere, then three matching moves made the
    // way a hand makes them: small steps over several frames.
    harness.press(director->getVisibleOrigin().x + 20.0f, director->getVisibleOrigin().y + 20.0f);
    harness.step(2);
    harness.release();
    for (int i = 0; i < 3; ++i) {
        const std::optional<Move> move = findMove(harness.dumpJson());
        if (!move) {
            break;
        }
        harness.touch(move->row, move->column);
        harness.step(1);
        for (float d : {12.5f, 25.0f, 37.5f}) {
            const bool right = move->direction == sim::Direction::Right;
            harness.drag(right ? d : 0.0f, right ? 0.0f : d);
            harness.step(1);
        }
        harness.release();
        harness.wait(0.4);
        EXPECT_TRUE(harness.settle());
        ++r.moves;
    }
    recorder.finish();
    r.end = harness.dumpJson();
    r.script = script.str();
    return r;
}

TEST(PlayRecorder, RecordedPlayReplaysToTheSameFinalDump) {
    // The runner's own shape (points carry over) and a wider window that crops the
    // design's top and bottom (board touches are written as cells).
    struct Case {
        engine::Size frame;
        const char* boardTouch;
    };
    for (const Case& c : {Case{{768, 1136}, "  # on cell "}, Case{{1000, 1136}, "\ntouch "}}) {
        SCOPED_TRACE(c.frame.width);
        const Recorded recorded = recordPlay(c.frame);
        ASSERT_GE(recorded.moves, 1) << "no matching move found";
        EXPECT_NE(recorded.script.find(c.boardTouch), std::string::npos) << recorded.script;

        std::ostringstream dumps, errors;
        {
            sim::GameHarness harness;
            sim::ScriptRunner runner(harness, dumps, errors);
            std::istringstream in(recorded.script);
            ASSERT_EQ(runner.run(in), sim::ScriptRunner::Ok) << errors.str() << recorded.script;
        }
        std::string replayedEnd = dumps.str();
        ASSERT_FALSE(replayedEnd.empty());
        replayedEnd.pop_back(); // the newline after the dump
        EXPECT_EQ(withoutEvents(replayedEnd), withoutEvents(recorded.end)) << recorded.script;
        rapidjson::Document end;
        end.Parse(replayedEnd.c_str());
        EXPECT_LT(end["moves"].GetInt(), 30) << "the replayed moves were not made";
        EXPECT_GT(end["score"].GetInt(), 0);
    }
}

TEST(PlayRecorder, WritesPressesOffTheBoardLateReleasesAndTheBackKey) {
    sim::GameHarness harness;
    ASSERT_TRUE(harness.startLevel(10));
    std::ostringstream script;
    sim::PlayRecorder recorder(script);
    recorder.start();
    harness.press(10.5f, 30.25f); // outside the board
    harness.drag(5.0f, 0.0f);
    harness.step(3);
    // The finger lifts where it never dragged to: the replay first moves it there.
    recorder.onTouch(engine::EventTouch::Code::Ended, {40.0f, 30.25f});
    harness.release();
    harness.keyBack();
    recorder.finish();
    EXPECT_EQ(script.str(), "press 10.5 30.25\n"
                            "drag 5 0\n"
                            "wait 0.050000\n"
                            "drag 29.5 0\n"
                            "release\n"
                            "key back\n"
                            "dump\n");
}

} // namespace
