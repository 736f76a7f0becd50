// The desktop window's place between runs: position, windowed size and whether it was
// fullscreen, kept as a small text file in the data folder next to the saved progress.
// Reading checks every value; writing goes to a temporary file renamed over the old
// one, so a game closed while it writes leaves the last good file, never half of one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct WindowState {
    int x = 0, y = 0;          // top-left corner on the desktop, in screen pixels
    int width = 0, height = 0; // the windowed size (kept while fullscreen)
    bool fullscreen = false;
};

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The file beside the progress file, its name with a suffix added: "progress.xml" ->
// "progress.xml.window". Never the progress file's own name, whatever its extension.
std::string windowStatePathFor(const std::string& progressPath);

std::string formatWindowState(const WindowState& state);
// Lines "x=", "y=", "width=", "height=", "fullscreen=" (0 or 1), in any order; nullopt
// with the reason in `error` when one is missing, repeated, unknown or out of range.
std::optional<WindowState> parseWindowState(const std::string& text, std::string& error);

// Keeps the state when enough of the window (a 64 by 64 corner of its title) lies on
// the screens; otherwise false: the caller centres it instead (a screen that
// has gone away, a changed layout). A window larger than every screen is shrunk to
// the largest one.
bool fitsScreens(WindowState& state, const std::vector<ScreenRect>& screens);

// Where to ask a window to go next, when asking for `asked` put its client area at
// `landed` instead of `wanted`: some window managers put their frame's corner where
// the client was asked to go, so the client ends the frame's border and title away.
// The ask moves back by the miss; the kept place stays the client's.
struct WindowPoint {
    int x = 0, y = 0;
    bool operator==(const WindowPoint&) const = default;
};
WindowPoint nextWindowAsk(WindowPoint wanted, WindowPoint asked, WindowPoint landed);

// Reads the file; nullopt when there is none (silently) or when it is broken, too large
// or not a regular file (with a log line naming the file and the problem).
std::optional<WindowState> loadWindowState(const std::string& path);
// Writes a temporary file of this process and renames it over the file; false with a
// log line when the file could not be written or is not a regular file, leaving the old
// file as it was.
bool saveWindowState(const std::string& path, const WindowState& state);

} // namespace desktop
