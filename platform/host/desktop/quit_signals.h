// SIGTERM and SIGINT ask the desktop game to quit: the main loop sees the request at
// its next frame and leaves through the normal shutdown, so a progress write in
// progress always completes. A second signal ends the process at once.
#pragma once

namespace desktop {

// Replaces the default (and SDL's) handlers of SIGTERM and SIGINT.
void installQuitSignals();
// A quit signal has arrived.
bool quitSignalled();

} // namespace desktop
