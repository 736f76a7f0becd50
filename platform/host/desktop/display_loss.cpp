// The lost-display handler. It runs inside a libX11 call on the main thread. The
// progress store writes on a thread of its own and replaces its file by a rename: the
// handler waits for a save under way, then leaves, so nothing saved is lost.
#include "platform/host/desktop/display_loss.h"

#include "platform/store/key_value_store.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace desktop {
namespace {

int onDisplayLost(Display* /*display*/) {
    // Not a signal handler: waiting for the store's writer thread is safe here.
    engine::KeyValueStore::getInstance()->finishWrites();
    // Otherwise only async-safe calls: the connection is gone and the process state may
    // be odd.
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
