// Engine and game log lines. Lines go to standard error and to any installed sinks
// (the scenario runner records them as events; tests assert on them).
#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes one line (without trailing newline) to the log.
void log(const std::string& line);
// printf-style convenience.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string&)>;
// Installs a sink that sees every line; returns an id for removal.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Stops echoing lines to standard error (sinks still see them).
void setLogToStderr(bool on);

// While it lives, every line is written with each `from` replaced by `to`: a file read
// under a name the program made up is named in messages as the user gave it.
class LogRewrite {
public:
    LogRewrite(std::string from, std::string to);
    ~LogRewrite();
    LogRewrite(const LogRewrite&) = delete;
    LogRewrite& operator=(const LogRewrite&) = delete;
};

// A line for whoever follows the game's workings (a host call made, the board drawn):
// the sinks see it as any line; standard error only once debug lines are switched on.
void logDebug(const std::string& line);
void setDebugToStderr(bool on);

} // namespace engine
