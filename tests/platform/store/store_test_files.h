// Files for the store's tests: a file read whole, and a file layer for tests of the
// writer thread, the system's files except that a write can be held half-way (half
// the bytes in the temporary file) until the test lets it go, so a test can look at
// the disk in the middle of a save.
#pragma once

#include "platform/store/durable_file.h"

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace testing_support {

// The whole file ("" when it cannot be read).
inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The system's files, with the writer held inside a write until the test lets it go.
class GatedFiles final : public engine::FileLayer {
public:
    void hold() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = false;
    }
    void letGo() {
        {
            std::lock_guard<std::mutex> lock(m_);
            open_ = true;
        }
        cv_.notify_all();
    }
    // Returns once the writer is held at the gate.
    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return held_; });
    }
    // The write held at the gate fails (a full disk); the gate stays shut for the next.
    void failHeldWrite() {
        {
            std::lock_guard<std::mutex> lock(m_);
            failHeld_ = true;
            held_ = false;
        }
        cv_.notify_all();
    }
    int creates() const {
        std::lock_guard<std::mutex> lock(m_);
        return creates_;
    }

    int create(const std::string& path, std::string& error) override {
        {
            std::lock_guard<std::mutex> lock(m_);
            ++creates_;
        }
        return sys().create(path, error);
    }
    bool write(int fd, const std::string& bytes, std::string& error) override {
        // Half the bytes are in the temporary file when the writer stops at the gate.
        const std::string first = bytes.substr(0, bytes.size() / 2);
        if (!sys().write(fd, first, error)) {
            return false;
        }
        {
            std::unique_lock<std::mutex> lock(m_);
            held_ = !open_;
            cv_.notify_all();
            cv_.wait(lock, [this] { return open_ || failHeld_; });
            held_ = false;
            if (failHeld_) {
                failHeld_ = false;
                error = "No space left on device";
                return false;
            }
        }
        return sys().write(fd, bytes.substr(first.size()), error);
    }
    bool sync(int fd, std::string& error) override { return sys().sync(fd, error); }
    bool close(int fd, std::string& error) override { return sys().close(fd, error); }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        return sys().rename(from, to, error);
    }
    bool syncFolder(const std::string& folder, std::string& error) override {
        return sys().syncFolder(folder, error);
    }
    void remove(const std::string& path) override { sys().remove(path); }

private:
    static engine::FileLayer& sys() { return engine::FileLayer::system(); }
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool open_ = true;
    bool held_ = false;
    bool failHeld_ = false;
    int creates_ = 0;
};

} // namespace testing_support
