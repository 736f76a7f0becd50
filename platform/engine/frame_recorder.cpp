// FrameRecorder: writes the director's frame costs and the renderer's counters as CSV.
#include "platform/engine/frame_recorder.h"

#include "platform/base/log.h"
#include "platform/engine/director.h"
#include "platform/render/renderer.h"

#include <cerrno>
#include <cstring>

namespace engine {

// Turns a run into a table with one row per frame: open() truncates the file and writes the
// header, attach() hooks record() to the director so that finished frames add rows, and close()
// flushes and reports a write error. Without an open file, record() does nothing and close()
// succeeds. The hook holds plain references to the recorder and the director, so both must outlive
// it.
bool FrameRecorder::open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) {
        log("stats: cannot write \"" + path + "\" (" + std::strerror(errno) + ")");
        return false;
    }
    path_ = path;
    std::fprintf(file_.get(), "%s\n", kHeader);
    return true;
}

void FrameRecorder::record(const Director& director) {
    if (!file_) {
        return;
    }
    RenderStats stats;
    if (const Renderer* renderer = director.getRenderer()) {
        stats = renderer->lastFrameStats();
    }
    std::fprintf(file_.get(), "%llu,%.4f,%.1f,%.1f,%zu,%zu,%zu\n",
                 static_cast<unsigned long long>(director.getTotalFrames()),
                 director.getTotalTime(), director.getLastUpdateMicros(),
                 director.getLastDrawMicros(), stats.drawCalls, stats.quads, stats.textureSwitches);
}

void FrameRecorder::attach(Director& director) {
    director.setFrameObserver([this, &director] { record(director); });
}

bool FrameRecorder::close() {
    if (!file_) {
        return true;
    }
    const bool written = std::fflush(file_.get()) == 0 && std::ferror(file_.get()) == 0;
    // fclose() may change errno, so the flush's error is kept for the log; release() gives the
    // file up so that Closer cannot close it twice.
    const int error = errno;
    const bool closed = std::fclose(file_.release()) == 0;
    if (!written || !closed) {
        log("stats: cannot write \"" + path_ + "\" (" + std::strerror(written ? errno : error) +
            ")");
        return false;
    }
    return true;
}

} // namespace engine
