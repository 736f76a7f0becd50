// The store's writer thread: one job at a time, off the queue, through the durable
// replacement; the main thread only ever waits in finish() and at exit.
#include "platform/store/store_writer.h"

#include "platform/base/idle_work.h"

#include <algorithm>
#include <filesystem>

namespace engine {

StoreWriter::~StoreWriter() {
    if constexpr (!kHasThreads) {
        finish();
        *alive_ = false;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join(); // the thread empties the queue before it stops
    }
}

void StoreWriter::write(const std::string& path, std::string bytes, FileLayer& files) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the newest contents of a file matter: one still waiting is replaced in
        // place, so many saves in a row cost one more write, not one each.
        const auto waiting = std::find_if(queue_.begin(), queue_.end(),
                                          [&](const Job& j) { return j.path == path; });
        if (waiting != queue_.end()) {
            waiting->bytes = std::move(bytes);
            waiting->files = &files;
        } else {
            queue_.push_back(Job{path, std::move(bytes), &files});
        }
        if constexpr (!kHasThreads) {
            if (!idleQueued_) {
                idleQueued_ = true;
                std::weak_ptr<bool> alive = alive_;
                addIdleWork([this, alive] {
                    const auto still = alive.lock();
                    return still && *still && writeOne();
                });
            }
            return;
        } else if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
}

bool StoreWriter::writeOne() {
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
            idleQueued_ = false;
            return false;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
    }
    const std::string problem = writeJob(job);
    std::lock_guard<std::mutex> lock(mutex_);
    ++writesDone_;
    if (!problem.empty()) {
        problems_.push_back("'" + job.path + "': " + problem);
    }
    return true;
}

std::string StoreWriter::writeJob(const Job& job) {
    std::error_code ec;
    if (const auto dir = std::filesystem::path(job.path).parent_path(); !dir.empty()) {
        std::filesystem::create_directories(dir, ec);
    }
    return replaceFileDurably(job.path, job.bytes, *job.files);
}

void StoreWriter::finish() {
    if constexpr (!kHasThreads) {
        while (writeOne()) {
        }
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<std::string> StoreWriter::takeProblems() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(problems_);
    return taken;
}

int StoreWriter::writesDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writesDone_;
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) {
            return; // stopping, and nothing is left to write
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();

        const std::string problem = writeJob(job);

        lock.lock();
        busy_ = false;
        ++writesDone_;
        if (!problem.empty()) {
            problems_.push_back("'" + job.path + "': " + problem);
        }
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

} // namespace engine
