// What the desktop game does when its X display goes away (the server killed, the
// connection broken): one clear line on standard error and an exit, instead of the
// default handler's exit path that can spin inside libX11.
#pragma once

namespace desktop {

// Installs the handler for a lost display connection. Call it once the window is open
// (SDL's video start-up may install handlers of its own before).
void exitWhenDisplayIsLost();

// The exit status the game uses when its display is lost.
inline constexpr int kDisplayLostStatus = 3;

} // namespace desktop
