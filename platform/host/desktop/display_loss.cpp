// The lost-display handler. It runs inside a libX11 call on the main thread, so no
// write of the progress store can be under way (those run between frames, also on the
// main thread, and replace the file by a rename): leaving at once loses nothing saved.
#include "platform/host/desktop/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace desktop {
namespace {

int onDisplayLost(Display* /*display*/) {
    // Only async-safe calls: the connection is gone and the process state may be odd.
    static const char kMessage[] =
        "sweet-isles: the connection to the X display was lost; exiting\n";
    const ssize_t written = write(STDERR_FILENO, kMessage, std::strlen(kMessage));
    (void)written;
    _exit(kDisplayLostStatus);
}

} // namespace

void exitWhenDisplayIsLost() {
    XSetIOErrorHandler(onDisplayLost);
}

} // namespace desktop
