// Checks on paths that come from outside (command lines, scripts, the environment),
// made before anything is read, so a folder, a device or a missing path is named as
// such instead of being read as an empty file or read for ever.
#pragma once

#include <string>

namespace engine {

// "" when `path` is a regular file that can be opened for reading; otherwise what is
// wrong, as a phrase to follow the path: "does not exist", "is a folder, not a file",
// "is not a regular file (a device, a pipe or a socket)", "cannot be read (...)".
std::string regularFileProblem(const std::string& path);

// "" when `dir` is a folder that looks like an asset root (it holds "res/"); otherwise
// what is wrong: "does not exist", "is not a folder", "is empty", "holds no res/ folder".
std::string assetFolderProblem(const std::string& dir);

} // namespace engine
