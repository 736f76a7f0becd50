// Running a built program of this tree from a test: its exit status and what it wrote
// on standard error, for tables of cases that check both as a user sees them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct ProgramRun {
    int status = -1; // the exit status; -1 when it did not exit (a signal)
    std::string errors;
};

// Runs `command` (a shell command line) with its standard error in `errFile`.
inline ProgramRun runProgram(const std::string& command, const std::filesystem::path& errFile) {
    const int raw = std::system((command + " 2>" + errFile.string()).c_str());
    std::ifstream in(errFile, std::ios::binary);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
}

// The built program NAME beside the tests ("" when it is not built).
inline std::string builtProgram(const std::string& name) {
    const auto path = std::filesystem::current_path() / "bin" / name;
    return std::filesystem::exists(path) ? path.string() : "";
}

} // namespace testing_support
