// Golden runs: a fixed seed and script must leave the board, score, moves and targets
// exactly as pinned here. Any change to the random draws (refills, shuffles, the order
// of draws) or to the order in which the rules resolve a move shows up as a new hash.
#include "sim/game_harness.h"
#include "sim/level_harness.h"
#include "sim/script.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// FNV-1a, 64 bits: small, and the same on every platform.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    value.Accept(writer);
    return out.GetString();
}

// Runs the script on a fresh harness and hashes what the last dump says of the game:
// the cells, score, moves and targets (not the time, events or other dump fields).
std::uint64_t boardHash(const std::string& script, std::string& errors) {
    sim::GameHarness harness;
    std::ostringstream dumps;
    std::ostringstream err;
    sim::ScriptRunner runner(harness, dumps, err);
    std::istringstream in(script);
    if (runner.run(in) != sim::ScriptRunner::Ok) {
        errors = err.str();
        return 0;
    }
    std::string last;
    std::istringstream lines(dumps.str());
    for (std::string line; std::getline(lines, line);) {
        last = line;
    }
    rapidjson::Document d;
    d.Parse(last.c_str());
    if (d.HasParseError() || !d.IsObject()) {
        errors = "no dump to hash";
        return 0;
    }
    std::string state;
    for (const char* key : {"cells", "score", "moves", "targets"}) {
        state += std::string(key) + "=" + compact(d[key]) + ";";
    }
    return fnv1a(state);
}

struct GoldenRun {
    const char* name;
    const char* script;
    std::uint64_t hash;
};

// Level 7 after its intro: a swapped three, a colour bomb fired by a swap, and a three
// made beside ice, each settled with its cascades and refills.
constexpr const char* kLevel7 = R"(seed 20261224
level 7
wait 3
set 1 1 2
set 1 2 2
set 1 3 1
set 2 3 2
swipe 1 3 up
settle
set 4 3 12 4
swipe 4 3 right
settle
set 2 2 3 1
set 2 3 3
set 2 4 1
set 3 4 3
swipe 2 4 up
settle
dump
)";

// Level 5 as dealt, left alone long enough for the hint search, then a made three.
constexpr const char* kLevel5 = R"(seed 42
level 5
settle
wait 8
set 1 1 4
set 1 2 4
set 1 3 2
set 2 3 4
swipe 1 3 up
settle
dump
)";

TEST(GoldenRun, FixedSeedAndScriptLeaveThePinnedBoard) {
    const GoldenRun runs[] = {
        {"level 7: three, colour bomb, three by ice", kLevel7, 0x0ceea5444f653cb1ull},
        {"level 5: dealt board, hint wait, three", kLevel5, 0x1b9febcf32132ac3ull},
    };
    for (const GoldenRun& run : runs) {
        SCOPED_TRACE(run.name);
        std::string errors;
        const std::uint64_t first = boardHash(run.script, errors);
        ASSERT_TRUE(errors.empty()) << errors;
        char pinned[32];
        std::snprintf(pinned, sizeof pinned, "0x%016llxull",
                      static_cast<unsigned long long>(first));
        EXPECT_EQ(first, run.hash)
            << "the board after the script changed; if the random draws or the rule order "
               "changed on purpose, pin the new hash "
            << pinned;
        // State left over from the first run in this process must not change the second.
        EXPECT_EQ(boardHash(run.script, errors), first);
    }
}

} // namespace
