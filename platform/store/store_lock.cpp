// flock(2) on "<file>.lock": the lock goes with the process (a killed game releases it),
// and the file is never deleted, so two games never lock two different files of the
// same name. The store file itself is replaced by a rename, so it cannot carry the lock.
#include "platform/store/store_lock.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

namespace engine {

StoreLock::Outcome StoreLock::take(const std::string& file, std::string& holder) {
    release();
    holder.clear();
#if defined(__EMSCRIPTEN__)
    (void)file;
    return Outcome::Held; // one page, one game: there is no second process
#else
    const std::string lockPath = file + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return Outcome::NoLockFile;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            holder += text[i];
        }
        ::close(fd);
        return Outcome::Taken;
    }
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        (void)!::pwrite(fd, id.data(), id.size(), 0);
    }
    fd_ = fd;
    return Outcome::Held;
#endif
}

void StoreLock::release() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor drops the flock
        fd_ = -1;
    }
}

} // namespace engine
