// Checks on outside paths before they are read.
#include "platform/assets/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

std::string regularFileProblem(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing path can arrive with an error code or without one, and both read as "does not
    // exist"; other errors, such as a parent folder closed to this user, keep the system's reason.
    if (ec || status.type() == fs::file_type::not_found) {
        return ec && ec != std::errc::no_such_file_or_directory
                   ? "cannot be looked at (" + ec.message() + ")"
                   : "does not exist";
    }
    if (status.type() == fs::file_type::directory) {
        return "is a folder, not a file";
    }
    if (status.type() != fs::file_type::regular) {
        return "is not a regular file (a device, a pipe or a socket)";
    }
    // Opening is the permission test. It comes after the type checks because opening a pipe for
    // reading could block.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    ::close(fd);
    return "";
}

std::string readInputFile(const std::string& path, std::size_t limit, std::string& text) {
    text.clear();
    if (std::string problem = regularFileProblem(path); !problem.empty()) {
        return problem;
    }
    // Without O_NONBLOCK a pipe put in the file's place since the look above would hold
    // the open for ever; the descriptor is checked again before reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    struct stat info = {};
    std::string problem;
    // Asks about the open descriptor, not the path, so the answer holds for the very file read
    // below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "is not a regular file (a device, a pipe or a socket)";
    } else if (static_cast<unsigned long long>(info.st_size) > limit) {
        problem = "is larger than " + std::to_string(limit) + " bytes";
    }
    char buffer[65536];
    // A problem found above skips the loop but still reaches the close.
    while (problem.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        } else if (n == 0) {
            break;
        } else if (text.size() + static_cast<std::size_t>(n) > limit) {
            // Tested before appending, so `text` never exceeds the limit: with a limit of 100000,
            // 65536 bytes held and 40000 more read give 105536, which is refused.
            problem = "is larger than " + std::to_string(limit) + " bytes"; // it grew
        } else {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!problem.empty()) {
        // Callers get the whole file or an empty string, not a part.
        text.clear();
    }
    return problem;
}

// Goes from the broadest fault to the narrowest; a path that cannot be examined also counts as
// "does not exist".
std::string assetFolderProblem(const std::string& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        return "does not exist";
    }
    if (!fs::is_directory(dir, ec)) {
        return "is not a folder";
    }
    if (fs::is_empty(dir, ec)) {
        return "is empty";
    }
    // A plain file named res fails here, while a link to a folder passes.
    if (!fs::is_directory(fs::path(dir) / "res", ec)) {
        return "holds no res/ folder";
    }
    return "";
}

} // namespace engine
