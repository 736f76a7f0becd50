// The quit signals: the handler only sets a flag; the main loop does the rest.
#include "platform/host/desktop/quit_signals.h"

#include <csignal>
#include <unistd.h>

namespace desktop {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

void onQuitSignal(int signal) {
    if (g_quitSignal != 0) {
        // Asked twice: the loop is not answering. The store's writer replaces its file
        // by a rename, so even now nothing is left half-written: the file is the last
        // save that finished.
        _exit(128 + signal);
    }
    g_quitSignal = signal;
}

} // namespace

void installQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool quitSignalled() {
    return g_quitSignal != 0;
}

} // namespace desktop
