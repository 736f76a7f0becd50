// The frame recorder behind --stats: one CSV line per frame with the frame number, the
// game time, what timers and actions cost, what drawing cost, and the renderer's draw
// calls, quads and texture switches, so a run can be read frame by frame afterwards.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class Director;

class FrameRecorder {
public:
    // The column names written as the file's first line.
    static constexpr const char* kHeader =
        "frame,time,update_us,draw_us,draw_calls,quads,texture_switches";

    // Opens (truncates) `path`; false with a log line naming the file when it cannot.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // Appends the line of the frame the director has just finished.
    void record(const Director& director);
    // Records every frame of `director` from now on (its frame observer).
    void attach(Director& director);
    // Finishes the file; false with a log line naming it when a line could not be
    // written (a full disk): a run whose figures are cut must not pass for a whole one.
    bool close();

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string path_;
};

} // namespace engine
