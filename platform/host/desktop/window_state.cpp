/*
 * Keeps the window's place between runs in a small text file of key=value lines, and fits a saved
 * place to the screens present now. Loading is all or nothing: the text is parsed strictly, and
 * one bad line gives no state at all and a log entry. Saving writes a temporary file and renames
 * it over the old one. The two geometry helpers touch no files; the view uses them while it
 * restores a window.
 */
#include "platform/host/desktop/window_state.h"

#include "platform/assets/input_file.h"
#include "platform/base/log.h"
#include "platform/store/durable_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {

namespace fs = std::filesystem;

namespace {

// These limits also keep later sums small: a parsed coordinate is at most 1048576 either way, so
// adding a corner of 64 cannot overflow an int.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxCoordinate = 1 << 20;
constexpr int kVisibleCorner = 64;
// Five short lines; anything much longer is not this file.
constexpr std::size_t kMaxFileBytes = 4096;

// The whole text must be one number in range: "12px" stops early and fails, as do empty text, a
// leading space or plus sign, and a value too big for an int. On failure `out` is left alone.
bool readInt(const std::string& text, int lo, int hi, int& out) {
    const char* end = text.data() + text.size();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < lo || value > hi) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

std::string windowStatePathFor(const std::string& progressPath) {
    return progressPath + ".window";
}

std::string formatWindowState(const WindowState& s) {
    std::ostringstream out;
    out << "x=" << s.x << "\ny=" << s.y << "\nwidth=" << s.width << "\nheight=" << s.height
        << "\nfullscreen=" << (s.fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::optional<WindowState> parseWindowState(const std::string& text, std::string& error) {
    struct Field {
        const char* key;
        int lo, hi;
        int value = 0;
        bool seen = false;
    };
    // Lines may come in any order, but the order of this table is fixed, because the result at the
    // end is built by index.
    Field fields[] = {{"x", -kMaxCoordinate, kMaxCoordinate},
                      {"y", -kMaxCoordinate, kMaxCoordinate},
                      {"width", kMinSide, kMaxSide},
                      {"height", kMinSide, kMaxSide},
                      {"fullscreen", 0, 1}};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted too, so the number in an error matches what an editor shows.
        ++number;
        // Accepts files with Windows line ends.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const auto eq = line.find('=');
        const std::string key = line.substr(0, eq);
        Field* field = nullptr;
        for (Field& f : fields) {
            // Without an equals sign the key is the whole line, so this test keeps a bare "x" from
            // passing as a field.
            if (eq != std::string::npos && key == f.key) {
                field = &f;
            }
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        if (field == nullptr) {
            error = where + "\"" + line + "\" is not one of x=, y=, width=, height=, fullscreen=";
            return std::nullopt;
        }
        if (field->seen) {
            error = where + key + " is given twice";
            return std::nullopt;
        }
        if (!readInt(line.substr(eq + 1), field->lo, field->hi, field->value)) {
            error = where + key + " wants a whole number from " + std::to_string(field->lo) +
                    " to " + std::to_string(field->hi);
            return std::nullopt;
        }
        field->seen = true;
    }
    for (const Field& f : fields) {
        if (!f.seen) {
            error = std::string(f.key) + "= is missing";
            return std::nullopt;
        }
    }
    return WindowState{fields[0].value, fields[1].value, fields[2].value, fields[3].value,
                       fields[4].value == 1};
}

bool fitsScreens(WindowState& state, const std::vector<ScreenRect>& screens) {
    int widest = 0, tallest = 0;
    for (const ScreenRect& s : screens) {
        widest = std::max(widest, s.width);
        tallest = std::max(tallest, s.height);
    }
    if (widest > 0 && tallest > 0) {
        // The size is cut in the caller's state even when the answer is false. Width and height
        // limits may come from different screens: 1920x1080 beside 1080x1920 allows 1920x1920.
        // With no screens the size stays and the answer is false.
        state.width = std::min(state.width, widest);
        state.height = std::min(state.height, tallest);
    }
    // The top-left corner of the window's title must show, on one screen or spread
    // over neighbouring ones, for the player to reach it.
    long shown = 0;
    for (const ScreenRect& s : screens) {
        const int left = std::max(state.x, s.x);
        const int right = std::min(state.x + kVisibleCorner, s.x + s.width);
        const int top = std::max(state.y, s.y);
        const int bottom = std::min(state.y + kVisibleCorner, s.y + s.height);
        if (right > left && bottom > top) {
            // Takes a window at x=1900 across two 1920-wide screens side by side: 20 and 44
            // columns of 64 rows add up to the full 4096. With the left screen alone, 1280 is too
            // little.
            shown += long(right - left) * long(bottom - top);
        }
    }
    return shown >= long(kVisibleCorner) * kVisibleCorner;
}

// Shifts the last request by the miss. Wanted 100, asked 100 and landed 105 gives 95; starting
// from the last request keeps earlier corrections.
WindowPoint nextWindowAsk(WindowPoint wanted, WindowPoint asked, WindowPoint landed) {
    return {asked.x - (landed.x - wanted.x), asked.y - (landed.y - wanted.y)};
}

std::optional<WindowState> loadWindowState(const std::string& path) {
    std::error_code ec;
    // No file is normal and stays silent. The link itself is checked, not its target, so a
    // dangling link goes on to the read and its problem is logged.
    if (!fs::exists(fs::symlink_status(path, ec))) {
        return std::nullopt;
    }
    std::string text;
    if (const std::string problem = engine::readInputFile(path, kMaxFileBytes, text);
        !problem.empty()) {
        engine::log("window: \"" + path + "\" " + problem +
                    "; the window opens at its default place");
        return std::nullopt;
    }
    std::string error;
    std::optional<WindowState> state = parseWindowState(text, error);
    if (!state) {
        engine::log("window: \"" + path + "\" is broken (" + error +
                    "); the window opens at its default place");
    }
    return state;
}

bool saveWindowState(const std::string& path, const WindowState& state) {
    std::error_code ec;
    // A path that does not exist yet passes; a directory or device stops here, before any
    // temporary file is made.
    if (const fs::file_status now = fs::status(path, ec);
        fs::exists(now) && now.type() != fs::file_type::regular) {
        engine::log("window: \"" + path +
                    "\" is not a regular file; the window's place is not kept");
        return false;
    }
    const std::string temp = engine::temporaryNameFor(path);
    const std::string text = formatWindowState(state);
    bool written = false;
    {
        // The inner block closes the stream before the rename, and the flush comes before the
        // check so that a full disk shows up in it.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            out << text;
            out.flush();
            written = out.good();
        }
    }
    if (written) {
        // The old file stays whole until the new one is complete. A successful rename also clears
        // `ec`, which the status call may have set for a missing file.
        fs::rename(temp, path, ec);
    }
    if (!written || ec) {
        fs::remove(temp, ec);
        engine::log("window: cannot write \"" + path + "\"; the window's place is not kept");
        return false;
    }
    return true;
}

} // namespace desktop
