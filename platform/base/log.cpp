// Log lines to standard error and to the installed sinks.
#include "platform/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Shared by every function here and created on first use, so logging works even during static
// initialisation.
struct LogState {
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
    bool debugToStderr = false;
    std::vector<std::pair<std::string, std::string>> rewrites; // LogRewrite, oldest first
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

namespace {

void write(const std::string& given, bool toStderr) {
    std::string line = given;
    for (const auto& [from, to] : state().rewrites) {
        // An empty pattern would match everywhere, so it is skipped. The search resumes after the
        // inserted text, so rewriting "a" to "aa" ends. Later rewrites see the output of earlier
        // ones.
        for (std::size_t at = from.empty() ? std::string::npos : line.find(from);
             at != std::string::npos; at = line.find(from, at + to.size())) {
            line.replace(at, from.size(), to);
        }
    }
    if (toStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // A sink may remove itself (or others) while it runs: call a copy of the list.
    auto sinks = state().sinks;
    // A sink removed during this loop still receives the current line.
    for (auto& entry : sinks) {
        entry.second(line);
    }
}

} // namespace

void log(const std::string& line) {
    write(line, state().toStderr);
}

void logDebug(const std::string& line) {
    // Both switches must be on for standard error, but sinks receive debug lines regardless.
    write(line, state().toStderr && state().debugToStderr);
}

void setDebugToStderr(bool on) {
    state().debugToStderr = on;
}

// Formats twice: the first pass measures, using a copy because a va_list cannot be read again, and
// the second fills the string. An empty result or a format error logs an empty line.
void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        // One extra byte holds the terminator vsnprintf writes: "abc" needs 3, gets 4, then is
        // trimmed to 3.
        line.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<std::size_t>(needed));
    }
    va_end(args);
    log(line);
}

// Ids count up from 1 and are not reused after removal.
int addLogSink(LogSink sink) {
    LogState& s = state();
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

// An unknown id is ignored.
void removeLogSink(int id) {
    auto& sinks = state().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogRewrite::LogRewrite(std::string from, std::string to) {
    state().rewrites.emplace_back(std::move(from), std::move(to));
}

LogRewrite::~LogRewrite() {
    state().rewrites.pop_back(); // they nest: the newest goes first
}

void setLogToStderr(bool on) {
    state().toStderr = on;
}

} // namespace engine
