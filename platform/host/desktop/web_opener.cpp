// Starting the desktop's opener program.
#include "platform/host/desktop/web_opener.h"

#include "platform/base/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace desktop {

WebOpener::WebOpener(std::string program) : program_(std::move(program)) {}

WebOpener::~WebOpener() {
    reapFinished();
}

void WebOpener::reapFinished() {
    std::vector<pid_t> still;
    for (const pid_t pid : running_) {
        int status = 0;
        // Zero means the child is still running. A collected child, or an error such as a child
        // already gone, drops the id from the list.
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            still.push_back(pid);
        }
    }
    running_ = std::move(still);
}

pid_t WebOpener::open(const std::string& address) {
    // Collecting here keeps ended openers from piling up as zombies while the program runs.
    reapFinished();
    // Everything the child needs is made before the fork: after it only exec, dup2,
    // write and _exit run there.
    std::string program = program_;
    std::string argument = address;
    // execvp takes non-const strings and a null-terminated list, hence the two local copies.
    char* const argv[] = {program.data(), argument.data(), nullptr};
    int report[2];
    // Close-on-exec makes the pipe work as a signal: a successful exec closes the child's write
    // end, and the parent reads end of file.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        engine::log("host: cannot start " + program_ + " (" + std::strerror(errno) + ")");
        return -1;
    }
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
        }
        ::execvp(argv[0], argv);
        // Saved at once, before another call can change errno.
        const int why = errno;
        [[maybe_unused]] const ssize_t n = ::write(report[1], &why, sizeof why);
        ::_exit(127);
    }
    ::close(report[1]);
    if (devNull >= 0) {
        ::close(devNull);
    }
    if (pid < 0) {
        const int why = errno;
        ::close(report[0]);
        engine::log("host: cannot start " + program_ + " (" + std::strerror(why) + ")");
        return -1;
    }
    // The report pipe closes on a successful exec; an errno arrives when exec failed.
    int why = 0;
    ssize_t got = 0;
    // Blocks only until the child has called exec or reported failure; a read interrupted by a
    // signal is repeated.
    do {
        got = ::read(report[0], &why, sizeof why);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == ssize_t(sizeof why)) {
        // This child is already exiting, so it is waited for here and never enters running_.
        int status = 0;
        ::waitpid(pid, &status, 0);
        engine::log("host: cannot start " + program_ + " to open " + address + " (" +
                    std::strerror(why) + ")");
        return -1;
    }
    running_.push_back(pid);
    return pid;
}

} // namespace desktop
