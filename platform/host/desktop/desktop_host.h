// The host application of the desktop game: the stand-in host answers the game's
// host calls, each call is logged, and "closeApp" ends the program.
#pragma once

#include <functional>

namespace desktop {

// Installs the stand-in host; `quit` runs when the game asks to close the application.
void installDesktopHost(std::function<void()> quit);

} // namespace desktop
