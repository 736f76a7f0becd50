// Checks on paths that come from outside (command lines, scripts, the environment),
// made before anything is read, so a folder, a device or a missing path is named as
// such instead of being read as an empty file or read for ever.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// "" when `path` is a regular file that can be opened for reading; otherwise what is
// wrong, as a phrase to follow the path: "does not exist", "is a folder, not a file",
// "is not a regular file (a device, a pipe or a socket)", "cannot be read (...)".
std::string regularFileProblem(const std::string& path);

// Reads the whole of `path` into `text`, refusing before it opens anything that is not
// a regular file (a pipe would block, /dev/zero never ends) and stopping at `limit`
// bytes. "" when it was read whole; otherwise a phrase as above, or "is larger than N
// bytes", or "cannot be read (...)" for a read error part-way.
std::string readInputFile(const std::string& path, std::size_t limit, std::string& text);

// "" when `dir` is a folder that looks like an asset root (it holds "res/"); otherwise
// what is wrong: "does not exist", "is not a folder", "is empty", "holds no res/ folder".
std::string assetFolderProblem(const std::string& dir);

} // namespace engine
