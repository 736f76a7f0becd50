// Durable file writes on a thread of their own, so that saving never holds a frame up
// on the disk: the main thread hands over a file's whole new contents and goes on; a
// newer text for a file replaces one that has not started yet, and finish() waits for
// everything handed over. What went wrong is kept for the main thread to log. A build
// without threads (the web) writes one queued file per idle step instead (idle_work.h).
#pragma once

#include "platform/store/durable_file.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class StoreWriter {
public:
    StoreWriter() = default;
    // Writes what is still waiting, then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues `bytes` as the next contents of `path`, written through `files`, which must
    // outlive the write. Replaces a text for the same path that is still waiting.
    void write(const std::string& path, std::string bytes, FileLayer& files);
    // Blocks until every queued text is written (or has failed).
    void finish();
    // The problems of finished writes since the last call, each naming its file.
    std::vector<std::string> takeProblems();
    // Files replaced since the writer was made (for tests and measurements).
    int writesDone() const;

private:
    struct Job {
        std::string path;
        std::string bytes;
        FileLayer* files = nullptr;
    };
    void run();
    // Writes one job outside the lock; returns its problem ("" when it went well).
    static std::string writeJob(const Job& job);
    // Without threads: writes the oldest waiting job; false when none waits.
    bool writeOne();

    mutable std::mutex mutex_;
    std::condition_variable wake_; // a job was queued, or stop
    std::condition_variable idle_; // the queue ran empty
    std::deque<Job> queue_;
    bool busy_ = false; // a job is being written
    bool stop_ = false;
    int writesDone_ = 0;
    std::vector<std::string> problems_;
    std::thread thread_;      // started at the first write
    bool idleQueued_ = false; // without threads: an idle step is queued
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // seen by the idle step
};

} // namespace engine
