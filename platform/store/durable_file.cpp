// The durable file replacement and the operating system's file layer behind it.
#include "platform/store/durable_file.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Replaces a file through a temporary one in the same folder, with each file call going through a
// FileLayer so that another layer can stand in for the system's. Data passes in a fixed order:
// create, copy the mode, write, sync, close, rename, then sync the folder. This class is the POSIX
// layer; it turns errno into text at the failing call. Separately, leftover temporaries are found
// by the name pattern the replacement uses, and one whose process still runs is left alone.
class SystemFiles final : public FileLayer {
public:
    int create(const std::string& path, std::string& error) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = std::strerror(errno);
        }
        return fd;
    }
    bool write(int fd, const std::string& bytes, std::string& error) override {
        std::size_t done = 0;
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // offset 4 and asks for 6. Empty input skips the loop and succeeds.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // Zero counts as failure, since retrying it could loop forever; errno is not set in
            // that case, hence the fixed text.
            if (n <= 0) {
                error = n < 0 ? std::strerror(errno) : "nothing was written";
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool sync(int fd, std::string& error) override { return check(::fsync(fd), error); }
    bool close(int fd, std::string& error) override { return check(::close(fd), error); }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        return check(::rename(from.c_str(), to.c_str()), error);
    }
    bool syncFolder(const std::string& folder, std::string& error) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        // The error text is taken before close, which could change errno.
        const bool ok = check(::fsync(fd), error);
        ::close(fd);
        return ok;
    }
    void remove(const std::string& path) override { ::unlink(path.c_str()); }
    void copyMode(const std::string& like, int fd) override {
        struct stat info = {};
        if (::stat(like.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::fchmod(fd, info.st_mode & 07777);
        }
    }

private:
    static bool check(int result, std::string& error) {
        if (result != 0) {
            error = std::strerror(errno);
        }
        return result == 0;
    }
};

} // namespace

FileLayer& FileLayer::system() {
    // Built on the first call, so a static object finished later is destroyed earlier and can
    // still use it in its destructor.
    static SystemFiles files;
    return files;
}

std::string temporaryNameFor(const std::string& path) {
    // Every call in one process gives the same name, so two saves of one path must not overlap
    // within it.
    return path + ".tmp." + std::to_string(::getpid());
}

std::vector<std::string> removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string stem = file.filename().string() + ".tmp";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, stem.size(), stem) != 0 || !entry.is_regular_file(ec)) {
            continue;
        }
        // For "save.xml", the name "save.xml.tmp" leaves "" and is removed; "save.xml.tmp.4312"
        // leaves ".4312", so id 4312; "save.xml.tmp.43a" stops at the "a" and is kept.
        const std::string rest = name.substr(stem.size());
        if (!rest.empty()) {
            // ".<id>": left alone while that process may still be writing it.
            int id = 0;
            const char* end = rest.data() + rest.size();
            const auto [ptr, err] = std::from_chars(rest.data() + 1, end, id);
            if (rest[0] != '.' || err != std::errc() || ptr != end || id <= 0) {
                continue;
            }
            // Signal 0 only tests whether the process exists, and EPERM means it does but belongs
            // to another user. This process's own id counts as stale, so no save of this path may
            // be under way here.
            if (id != ::getpid() && (::kill(id, 0) == 0 || errno == EPERM)) {
                continue;
            }
        }
        if (fs::remove(entry.path(), ec)) {
            removed.push_back((file.has_parent_path() ? entry.path() : fs::path(name)).string());
        }
    }
    return removed;
}

std::string replaceFileDurably(const std::string& path, const std::string& bytes,
                               FileLayer& files) {
    const std::string temp = temporaryNameFor(path);
    std::string error;
    const int fd = files.create(temp, error);
    if (fd < 0) {
        return "cannot create '" + temp + "': " + error;
    }
    files.copyMode(path, fd);
    // The data must be on the disk before the rename makes it the file: otherwise a
    // power cut can leave the new name pointing at an empty file.
    const char* step = !files.write(fd, bytes, error) ? "write"
                       : !files.sync(fd, error)       ? "force to disk"
                                                      : nullptr;
    std::string closeError;
    // Closed even after a failed step, so the descriptor is not leaked; the separate string keeps
    // the first error from being overwritten.
    const bool closed = files.close(fd, closeError);
    if (step == nullptr && !closed) {
        step = "close";
        error = closeError;
    }
    if (step != nullptr) {
        files.remove(temp);
        return std::string("cannot ") + step + " '" + temp + "': " + error;
    }
    if (!files.rename(temp, path, error)) {
        files.remove(temp);
        return "cannot replace the file: " + error;
    }
    // Until the folder is on the disk too, a power cut can bring back the old file.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    // The new contents are already in place here, so a non-empty result does not always mean the
    // old file remains.
    if (!files.syncFolder(folder, error)) {
        return "saved, but cannot force the folder '" + folder + "' to disk: " + error;
    }
    return "";
}

} // namespace engine
