// The store file's lock: one running game saves a progress file at a time. A game that
// finds the file's lock held by another process runs without saving, so neither of
// them writes an older copy of the progress over what the other saved.
#pragma once

#include <string>

namespace engine {

class StoreLock {
public:
    enum class Outcome {
        Held,      // this process may save the file
        Taken,     // another running process holds it
        NoLockFile // the lock file cannot be made (a read-only folder): saving fails anyway
    };

    StoreLock() = default;
    ~StoreLock() { release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the advisory lock of "<file>.lock" without waiting, writing this process's id
    // into it. For Taken, `holder` is the holder's id as the lock file tells it ("" when
    // it tells none).
    Outcome take(const std::string& file, std::string& holder);
    void release();

private:
    int fd_ = -1;
};

} // namespace engine
