// Opens a web address with the desktop's opener program (xdg-open): started with fork
// and exec, with the address as its one fixed argument, so no shell ever reads it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace desktop {

class WebOpener {
public:
    explicit WebOpener(std::string program = "xdg-open");
    ~WebOpener();
    WebOpener(const WebOpener&) = delete;
    WebOpener& operator=(const WebOpener&) = delete;

    // Starts the opener on `address` and returns at once: its process id, or -1 with a
    // log line naming the program and the reason when it cannot be started.
    pid_t open(const std::string& address);

private:
    // Collects openers that have ended, without waiting for the others.
    void reapFinished();

    std::string program_;
    std::vector<pid_t> running_;
};

} // namespace desktop
