// Parsing and running the isles-sim scenario commands.
#include "sim/script.h"

#include "game/core/constants.h"
#include "platform/assets/input_file.h"
#include "platform/engine/events.h"
#include "platform/engine/random.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace sim {

namespace {

constexpr double kSettleLimit = 60.0;
// The longest single wait: an hour of game time is far more than any scenario needs,
// and keeps the frame count well inside an int.
constexpr double kLongestWait = 3600.0;

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

bool toInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

bool toNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

} // namespace

ScriptRunner::ScriptRunner(LevelHarness& harness, std::ostream& dumps, std::ostream& errors)
    : harness_(harness), dumps_(dumps), errors_(errors) {}

ScriptRunner::Status ScriptRunner::fail(Status status, int lineNumber, const std::string& message) {
    errors_ << "isles-sim: line " << lineNumber << ": " << message << "\n";
    errors_.flush();
    return status;
}

ScriptRunner::Status ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        const Status s = runLine(line, number);
        if (s != Ok) {
            return s;
        }
    }
    return Ok;
}

ScriptRunner::Status ScriptRunner::runLine(const std::string& rawLine, int n) {
    std::string line = rawLine;
    if (const auto hash = line.find('#'); hash != std::string::npos) {
        line.erase(hash);
    }
    const std::vector<std::string> w = words(line);
    if (w.empty()) {
        return Ok;
    }
    const std::string& cmd = w[0];
    const std::size_t args = w.size() - 1;
    auto usage = [&](const char* form) {
        return fail(ScriptError, n, "bad arguments to \"" + cmd + "\" (expected: " + form + ")");
    };
    // Row and column arguments: rows 0..15 (maxRow), columns 0..7.
    auto cell = [&](std::size_t at, long long maxRow, long long& r, long long& c) {
        return toInt(w[at], 0, maxRow, r) && toInt(w[at + 1], 0, isles::kColumns - 1, c);
    };
    auto cellError = [&](std::size_t at, long long maxRow) {
        long long r = 0, c = 0;
        if (!toInt(w[at], INT32_MIN, INT32_MAX, r) || !toInt(w[at + 1], INT32_MIN, INT32_MAX, c)) {
            return fail(ScriptError, n, "\"" + cmd + "\": row and column must be integers");
        }
        return fail(ScriptError, n,
                    "cell (" + w[at] + ", " + w[at + 1] + ") is out of range (rows 0.." +
                        std::to_string(maxRow) + ", columns 0..7)");
    };
    auto needLevel = [&]() { return harness_.game() != nullptr; };

    if (cmd == "seed") {
        long long s = 0;
        if (args != 1 || !toInt(w[1], 0, UINT32_MAX, s)) {
            return usage("seed S, 0..4294967295");
        }
        engine::seedRandom(static_cast<std::uint32_t>(s));
        return Ok;
    }
    if (cmd == "level") {
        long long level = 0;
        if (args != 1 || !toInt(w[1], INT32_MIN, INT32_MAX, level)) {
            return usage("level N");
        }
        if (!harness_.startLevel(static_cast<int>(level))) {
            return fail(LevelNotLoaded, n, "level " + w[1] + " could not be loaded");
        }
        return Ok;
    }
    if (cmd == "level-file") {
        long long level = 0;
        if (args != 3 || w[2] != "as" || !toInt(w[3], INT32_MIN, INT32_MAX, level)) {
            return usage("level-file PATH as N");
        }
        // A missing file is a level that cannot be loaded; a path that is there but is no
        // readable regular file (a folder, a device such as /dev/zero, which never ends)
        // is a mistake in the script, found before anything is read.
        std::error_code ec;
        if (std::filesystem::exists(w[1], ec)) {
            if (const std::string problem = engine::regularFileProblem(w[1]); !problem.empty()) {
                return fail(ScriptError, n, "level file " + w[1] + " " + problem);
            }
        }
        if (!harness_.startLevelFile(w[1], static_cast<int>(level))) {
            return fail(LevelNotLoaded, n, "level file " + w[1] + " could not be loaded");
        }
        return Ok;
    }
    if (cmd == "wait") {
        double s = 0;
        if (args != 1 || !toNumber(w[1], s) || s < 0 || s > kLongestWait) {
            return usage("wait SECONDS, 0 to 3600");
        }
        harness_.wait(s);
        return Ok;
    }
    if (cmd == "settle") {
        if (args != 0) {
            return usage("settle");
        }
        if (!harness_.settle(kSettleLimit)) {
            return fail(ScriptError, n, "the board did not settle within 60 s");
        }
        return Ok;
    }
    if (cmd == "set") {
        if (args != 3 && args != 4) {
            return usage("set R C COLOR [SPECIAL]");
        }
        long long r = 0, c = 0, color = 0, special = 0;
        if (!cell(1, isles::kRows - 1, r, c)) {
            return cellError(1, isles::kRows - 1);
        }
        if (!toInt(w[3], -2, 12, color) || (color > 8 && color != 12)) {
            return usage("COLOR -2, -1, 0, 1..8 or 12");
        }
        if (args == 4 && !toInt(w[4], 0, 4, special)) {
            return usage("SPECIAL 0..4");
        }
        if (!needLevel()) {
            return fail(ScriptError, n, "\"set\" needs a running level");
        }
        if (!harness_.setPiece(static_cast<int>(r), static_cast<int>(c), static_cast<int>(color),
                               static_cast<int>(special))) {
            return fail(ScriptError, n,
                        "the piece could not be set (a gap cell, or no such frame)");
        }
        return Ok;
    }
    if (cmd == "kind" || cmd == "stone") {
        const bool isKind = cmd == "kind";
        const long long maxRow = isKind ? isles::kRows - 1 : isles::kVisibleRows - 1;
        long long r = 0, c = 0, v = 0;
        if (args != 3) {
            return usage(isKind ? "kind R C K" : "stone R C N");
        }
        if (!cell(1, maxRow, r, c)) {
            return cellError(1, maxRow);
        }
        if (isKind ? !toInt(w[3], INT32_MIN, INT32_MAX, v) : !toInt(w[3], 0, 30, v)) {
            return usage(isKind ? "K an integer cell code" : "N 0..30");
        }
        if (!needLevel()) {
            return fail(ScriptError, n, "\"" + cmd + "\" needs a running level");
        }
        if (isKind) {
            harness_.setKind(static_cast<int>(r), static_cast<int>(c), static_cast<int>(v));
        } else {
            harness_.setStone(static_cast<int>(r), static_cast<int>(c), static_cast<int>(v));
        }
        return Ok;
    }
    if (cmd == "touch") {
        long long r = 0, c = 0;
        if (args != 2) {
            return usage("touch R C");
        }
        if (!cell(1, isles::kRows - 1, r, c)) {
            return cellError(1, isles::kRows - 1);
        }
        harness_.touch(static_cast<int>(r), static_cast<int>(c));
        return Ok;
    }
    if (cmd == "drag" || cmd == "tap") {
        double x = 0, y = 0;
        if (args != 2 || !toNumber(w[1], x) || !toNumber(w[2], y)) {
            return usage(cmd == "drag" ? "drag DX DY" : "tap X Y");
        }
        if (cmd == "drag") {
            harness_.drag(static_cast<float>(x), static_cast<float>(y));
        } else {
            harness_.tap(static_cast<float>(x), static_cast<float>(y));
        }
        return Ok;
    }
    if (cmd == "release") {
        if (args != 0) {
            return usage("release");
        }
        harness_.release();
        return Ok;
    }
    if (cmd == "swipe") {
        long long r = 0, c = 0;
        Direction d = Direction::Left;
        if (args != 3) {
            return usage("swipe R C left|right|up|down");
        }
        if (!cell(1, isles::kRows - 1, r, c)) {
            return cellError(1, isles::kRows - 1);
        }
        if (!parseDirection(w[3], d)) {
            return usage("swipe R C left|right|up|down");
        }
        harness_.swipe(static_cast<int>(r), static_cast<int>(c), d);
        return Ok;
    }
    if (cmd == "key") {
        if (args != 1 || w[1] != "back") {
            return usage("key back");
        }
        harness_.keyBack();
        return Ok;
    }
    if (cmd == "dump") {
        if (args != 0) {
            return usage("dump");
        }
        dumps_ << harness_.dumpJson() << "\n";
        dumps_.flush();
        return Ok;
    }
    return fail(ScriptError, n, "unknown command \"" + cmd + "\"");
}

} // namespace sim
