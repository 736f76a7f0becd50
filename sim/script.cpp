// Parsing and running the isles-sim scenario commands.
#include "sim/script.h"

#include "game/core/game_scene.h"

#include "game/core/constants.h"
#include "game/levelend/progress_store.h"
#include "platform/assets/input_file.h"
#include "platform/base/random.h"
#include "platform/engine/events.h"
#include "platform/host/host_bridge.h"
#include "sim/press_targets.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

namespace sim {

namespace {

constexpr double kSettleLimit = 60.0;
// The longest single wait: an hour of game time is far more than any scenario needs,
// and keeps the frame count well inside an int.
constexpr double kLongestWait = 3600.0;
// A script line is a command and a few numbers (a level file's path the longest part);
// a script is at most a long recorded play. Past these it is no script: /dev/zero or a
// binary read by mistake is refused instead of read until memory runs out.
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::size_t kMaxScriptBytes = 64u << 20;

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

// `text` with every byte that is no printable character, or no part of a whole UTF-8
// character, written as \xNN: a binary read as a script must not reach the terminal raw.
std::string printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80         ? 1
                             : (byte >> 5) == 6  ? 2
                             : (byte >> 4) == 14 ? 3
                             : (byte >> 3) == 30 ? 4
                                                 : 0;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) >> 6) != 2) {
                length = 0;
            }
        }
        if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7f))) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

// One script line being run: its words, its number for messages, and what the
// commands act on. The helpers give every command the same argument checks and
// the same wording of errors.
struct Line {
    const std::vector<std::string>& w;
    const std::string& text; // the line without its comment
    int number;
    LevelHarness& harness;
    std::ostream& dumps;
    std::ostream& errors;
    const std::string& program;

    const std::string& cmd() const { return w[0]; }
    std::size_t args() const { return w.size() - 1; }

    ScriptRunner::Status fail(ScriptRunner::Status status, const std::string& message) const {
        errors << program << ": line " << number << ": " << printable(message) << "\n";
        errors.flush();
        return status;
    }
    ScriptRunner::Status error(const std::string& message) const {
        return fail(ScriptRunner::ScriptError, message);
    }
    ScriptRunner::Status usage(const char* form) const {
        return error("bad arguments to \"" + cmd() + "\" (expected: " + form + ")");
    }
    // Row and column arguments at w[at], w[at + 1]: rows 0..maxRow, columns 0..7.
    bool cell(std::size_t at, long long maxRow, int& r, int& c) const {
        long long rr = 0, cc = 0;
        if (!toInt(w[at], 0, maxRow, rr) || !toInt(w[at + 1], 0, isles::kColumns - 1, cc)) {
            return false;
        }
        r = static_cast<int>(rr);
        c = static_cast<int>(cc);
        return true;
    }
    ScriptRunner::Status cellError(std::size_t at, long long maxRow) const {
        long long r = 0, c = 0;
        if (!toInt(w[at], INT32_MIN, INT32_MAX, r) || !toInt(w[at + 1], INT32_MIN, INT32_MAX, c)) {
            return error("\"" + cmd() + "\": row and column must be integers");
        }
        return error("cell (" + w[at] + ", " + w[at + 1] + ") is out of range (rows 0.." +
                     std::to_string(maxRow) + ", columns 0..7)");
    }
    ScriptRunner::Status needLevel() const {
        return error("\"" + cmd() + "\" needs a running level");
    }
};

using Status = ScriptRunner::Status;
constexpr Status Ok = ScriptRunner::Ok;

Status runSeed(const Line& l) {
    long long s = 0;
    if (l.args() != 1 || !toInt(l.w[1], 0, UINT32_MAX, s)) {
        return l.usage("seed S, 0..4294967295");
    }
    engine::seedRandom(static_cast<std::uint32_t>(s));
    // A level being played draws from its own source: it is seeded too, so that a seed
    // line in the middle of a level still decides what falls in from then on.
    if (GameScene::current != nullptr) {
        GameScene::current->level().seed(static_cast<std::uint32_t>(s));
    }
    return Ok;
}

Status runLevel(const Line& l) {
    long long level = 0;
    if (l.args() != 1 || !toInt(l.w[1], INT32_MIN, INT32_MAX, level)) {
        return l.usage("level N");
    }
    isles::loadProgress(
        l.harness.progress()); // no menus on the way: the saved progress is loaded here
    if (!l.harness.startLevel(static_cast<int>(level))) {
        return l.fail(ScriptRunner::LevelNotLoaded, "level " + l.w[1] + " could not be loaded");
    }
    return Ok;
}

Status runLevelFile(const Line& l) {
    long long level = 0;
    // The path is all between the command and the last " as N": it may hold blanks.
    const std::size_t from = l.text.find(l.cmd()) + l.cmd().size();
    const std::size_t as = l.text.rfind(" as ");
    const auto trimmed = [](std::string s) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!s.empty() && blank(s.back())) {
            s.pop_back();
        }
        std::size_t start = 0;
        while (start < s.size() && blank(s[start])) {
            ++start;
        }
        return s.substr(start);
    };
    const std::string path =
        as == std::string::npos || as < from ? "" : trimmed(l.text.substr(from, as - from));
    if (l.args() < 3 || path.empty() || l.w[l.w.size() - 2] != "as" ||
        !toInt(l.w.back(), INT32_MIN, INT32_MAX, level)) {
        return l.usage("level-file PATH as N");
    }
    // A missing file is a level that cannot be loaded; a path that is there but is no
    // readable regular file (a folder, a device such as /dev/zero, which never ends) is a
    // mistake in the script, found before anything is read.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (const std::string problem = engine::regularFileProblem(path); !problem.empty()) {
            return l.error("level file " + path + " " + problem);
        }
    }
    isles::loadProgress(l.harness.progress());
    if (!l.harness.startLevelFile(path, static_cast<int>(level))) {
        return l.fail(ScriptRunner::LevelNotLoaded, "level file " + path + " could not be loaded");
    }
    return Ok;
}

Status runWait(const Line& l) {
    double s = 0;
    if (l.args() != 1 || !toNumber(l.w[1], s) || s < 0 || s > kLongestWait) {
        return l.usage("wait SECONDS, 0 to 3600");
    }
    l.harness.wait(s);
    return Ok;
}

Status runSettle(const Line& l) {
    if (l.args() != 0) {
        return l.usage("settle");
    }
    if (!l.harness.settle(kSettleLimit)) {
        return l.error("the board did not settle within 60 s");
    }
    return Ok;
}

Status runSet(const Line& l) {
    if (l.args() != 3 && l.args() != 4) {
        return l.usage("set R C COLOR [SPECIAL]");
    }
    int r = 0, c = 0;
    long long color = 0, special = 0;
    if (!l.cell(1, isles::kRows - 1, r, c)) {
        return l.cellError(1, isles::kRows - 1);
    }
    if (!toInt(l.w[3], -2, 12, color) || (color > 8 && color != 12)) {
        return l.usage("COLOR -2, -1, 0, 1..8 or 12");
    }
    if (l.args() == 4 && !toInt(l.w[4], 0, 4, special)) {
        return l.usage("SPECIAL 0..4");
    }
    if (l.harness.game() == nullptr) {
        return l.needLevel();
    }
    if (!l.harness.setPiece(r, c, static_cast<int>(color), static_cast<int>(special))) {
        return l.error("the piece could not be set (a gap cell, or no such frame)");
    }
    return Ok;
}

Status runKind(const Line& l) {
    int r = 0, c = 0;
    long long v = 0;
    if (l.args() != 3) {
        return l.usage("kind R C K");
    }
    if (!l.cell(1, isles::kRows - 1, r, c)) {
        return l.cellError(1, isles::kRows - 1);
    }
    if (!toInt(l.w[3], INT32_MIN, INT32_MAX, v)) {
        return l.usage("K an integer cell code");
    }
    if (l.harness.game() == nullptr) {
        return l.needLevel();
    }
    l.harness.setKind(r, c, static_cast<int>(v));
    return Ok;
}

Status runStone(const Line& l) {
    int r = 0, c = 0;
    long long v = 0;
    if (l.args() != 3) {
        return l.usage("stone R C N");
    }
    if (!l.cell(1, isles::kVisibleRows - 1, r, c)) {
        return l.cellError(1, isles::kVisibleRows - 1);
    }
    if (!toInt(l.w[3], 0, 30, v)) {
        return l.usage("N 0..30");
    }
    if (l.harness.game() == nullptr) {
        return l.needLevel();
    }
    l.harness.setStone(r, c, static_cast<int>(v));
    return Ok;
}

Status runTouch(const Line& l) {
    int r = 0, c = 0;
    if (l.args() != 2) {
        return l.usage("touch R C");
    }
    if (!l.cell(1, isles::kRows - 1, r, c)) {
        return l.cellError(1, isles::kRows - 1);
    }
    l.harness.touch(r, c);
    return Ok;
}

// "drag DX DY" and "tap X Y": two numbers, handed on as floats.
bool twoNumbers(const Line& l, float& x, float& y) {
    double dx = 0, dy = 0;
    if (l.args() != 2 || !toNumber(l.w[1], dx) || !toNumber(l.w[2], dy)) {
        return false;
    }
    x = static_cast<float>(dx);
    y = static_cast<float>(dy);
    return true;
}

Status runDrag(const Line& l) {
    float x = 0, y = 0;
    if (!twoNumbers(l, x, y)) {
        return l.usage("drag DX DY");
    }
    l.harness.drag(x, y);
    return Ok;
}

Status runTap(const Line& l) {
    float x = 0, y = 0;
    if (!twoNumbers(l, x, y)) {
        return l.usage("tap X Y");
    }
    l.harness.tap(x, y);
    return Ok;
}

Status runRelease(const Line& l) {
    if (l.args() != 0) {
        return l.usage("release");
    }
    l.harness.release();
    return Ok;
}

Status runSwipe(const Line& l) {
    int r = 0, c = 0;
    Direction d = Direction::Left;
    if (l.args() != 3) {
        return l.usage("swipe R C left|right|up|down");
    }
    if (!l.cell(1, isles::kRows - 1, r, c)) {
        return l.cellError(1, isles::kRows - 1);
    }
    if (!parseDirection(l.w[3], d)) {
        return l.usage("swipe R C left|right|up|down");
    }
    l.harness.swipe(r, c, d);
    return Ok;
}

Status runKey(const Line& l) {
    if (l.args() != 1 || l.w[1] != "back") {
        return l.usage("key back");
    }
    l.harness.keyBack();
    return Ok;
}

// press X Y: a finger goes down at a screen point (recorded plays); press NAME: the
// named button on screen is tapped.
Status runPress(const Line& l) {
    if (l.args() == 2) {
        float x = 0, y = 0;
        if (!twoNumbers(l, x, y)) {
            return l.usage("press X Y or press NAME");
        }
        l.harness.press(x, y);
        return Ok;
    }
    if (l.args() != 1) {
        return l.usage("press X Y or press NAME");
    }
    const std::optional<engine::Vec2> at = pressPoint(l.w[1]);
    if (!at) {
        return l.error("nothing called \"" + l.w[1] + "\" is on screen to press (" + pressNames() +
                       ")");
    }
    l.harness.tap(at->x, at->y);
    return Ok;
}

Status runHost(const Line& l) {
    if (l.args() != 2 || l.w[1] != "video" || (l.w[2] != "yes" && l.w[2] != "no")) {
        return l.usage("host video yes|no");
    }
    engine::StandInHost* host = l.harness.standInHost();
    if (host == nullptr) {
        return l.error("\"host video\" sets the runner's stand-in host; the desktop game "
                       "answers with --no-video instead");
    }
    host->setVideoAvailable(l.w[2] == "yes");
    return Ok;
}

Status runDump(const Line& l) {
    if (l.args() != 0) {
        return l.usage("dump");
    }
    l.dumps << l.harness.dumpJson() << "\n";
    l.dumps.flush();
    return Ok;
}

struct Command {
    std::string_view name;
    Status (*run)(const Line&);
};

// Every command of the language. A new command is one function above and one entry here.
constexpr std::array kCommands{
    Command{"seed", runSeed},            // seed S: seeds the shared random source
    Command{"level", runLevel},          // level N: starts level N
    Command{"level-file", runLevelFile}, // level-file PATH as N: starts a level file as level N
    Command{"wait", runWait},            // wait SECONDS: runs the headless clock
    Command{"settle", runSettle},        // settle: runs until the board is still
    Command{"set", runSet},              // set R C COLOR [SPECIAL]: places a piece
    Command{"kind", runKind},            // kind R C K: sets a cell code
    Command{"stone", runStone},          // stone R C N: sets the blocker code of a visible cell
    Command{"touch", runTouch},          // touch R C: a finger goes down on a cell
    Command{"drag", runDrag},            // drag DX DY: moves the finger from where it went down
    Command{"tap", runTap},              // tap X Y: touch and release at a screen point
    Command{"release", runRelease},      // release: the finger is lifted
    Command{"swipe", runSwipe},          // swipe R C DIR: touch, drag 40 points, release
    Command{"key", runKey},              // key back: the back key
    Command{"press", runPress},          // press X Y | NAME: at a point, or a button by name
    Command{"host", runHost},            // host video yes|no: the stand-in host's answer
    Command{"dump", runDump},            // dump: one JSON object of the state
};

} // namespace

ScriptRunner::ScriptRunner(LevelHarness& harness, std::ostream& dumps, std::ostream& errors,
                           std::string program)
    : harness_(harness), dumps_(dumps), errors_(errors), program_(std::move(program)) {}

ScriptRunner::Status ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    std::size_t total = 0;
    for (;;) {
        // Read by hand, not by getline: a line without end must not fill the memory.
        line.clear();
        std::streambuf* in = script.rdbuf();
        int c = in != nullptr ? in->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            break;
        }
        ++number;
        while (c != std::char_traits<char>::eof() && c != '\n' && line.size() <= kMaxLineBytes) {
            line += static_cast<char>(c);
            c = in->sbumpc();
        }
        total += line.size() + 1;
        if (line.size() > kMaxLineBytes) {
            errors_ << program_ << ": line " << number << ": longer than " << kMaxLineBytes
                    << " bytes; this is no script\n";
            return ScriptError;
        }
        if (total > kMaxScriptBytes) {
            errors_ << program_ << ": line " << number << ": the script is longer than "
                    << kMaxScriptBytes << " bytes\n";
            return ScriptError;
        }
        const Status s = runLine(line, number);
        if (harness_.stopRequested()) {
            return Ok; // asked to stop: what is left of the script is not played
        }
        if (s != Ok) {
            return s;
        }
    }
    return Ok;
}

ScriptRunner::Status ScriptRunner::runLine(const std::string& rawLine, int lineNumber) {
    std::string text = rawLine;
    if (const auto hash = text.find('#'); hash != std::string::npos) {
        text.erase(hash);
    }
    const std::vector<std::string> w = words(text);
    if (w.empty()) {
        return Ok;
    }
    const Line line{w, text, lineNumber, harness_, dumps_, errors_, program_};
    for (const Command& command : kCommands) {
        if (command.name == line.cmd()) {
            return command.run(line);
        }
    }
    return line.error("unknown command \"" + line.cmd() + "\"");
}

} // namespace sim
