// Checks on outside paths before they are read.
#include "platform/assets/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

// Checks run from the path's type to its permissions, and the first problem found is the one
// returned.
std::string regularFileProblem(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) {
        // A missing path may also set ec, so that one code is told apart from other lookup
        // failures, whose system message is passed on.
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
    // Opening and closing at once only asks the system whether reading is allowed. The type checks
    // come first because opening a pipe for reading can block until a writer appears.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    ::close(fd);
    return "";
}

std::string assetFolderProblem(const std::string& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        return "does not exist";
    }
    if (!fs::is_directory(dir, ec)) {
        return "is not a folder";
    }
    // Tested before res/, since an empty folder would otherwise be described only as lacking that
    // subfolder.
    if (fs::is_empty(dir, ec)) {
        return "is empty";
    }
    if (!fs::is_directory(fs::path(dir) / "res", ec)) {
        return "holds no res/ folder";
    }
    return "";
}

} // namespace engine
