#include "platform/render/texture_decoding.h"

#include "platform/base/idle_work.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// Enough to overlap a scene's few large pictures; more threads only queue up.
constexpr unsigned kMaxWorkers = 4;
#if defined(__linux__)
// The background worker's nice value: a tenth of a frame's weight when both want a core.
constexpr int kWorkerNice = 10;
#endif

struct Job {
    Texture2D* texture;
    std::vector<std::uint8_t> rgba;
    std::string error;
};

// How many threads a batch of `jobs` pictures is worth, the calling thread included.
std::size_t workersFor(std::size_t jobs) {
    const unsigned cores = kHasThreads ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
    return std::min<std::size_t>({std::size_t(kMaxWorkers), std::size_t(cores), jobs});
}

// The longest decodes first, so they start at once and the small ones fill in.
template <typename PixelsOf>
std::vector<std::size_t> largestFirst(std::size_t count, PixelsOf pixelsOf) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&pixelsOf](std::size_t a, std::size_t b) {
        return pixelsOf(a) > pixelsOf(b);
    });
    return order;
}

// One picture of a background batch: the worker fills it from its own copy of the
// source; the texture's first read takes it.
struct BackgroundItem {
    Texture2D::PixelSource source;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    bool done = false;
};

struct BackgroundBatch {
    std::vector<BackgroundItem> items;
    std::vector<std::size_t> order;
    std::mutex mutex;
    std::condition_variable finished;

    void work() {
        for (const std::size_t i : order) {
            decode(i);
        }
    }
    void decode(std::size_t i) {
        BackgroundItem& item = items[i];
        std::vector<std::uint8_t> rgba;
        std::string error = Texture2D::runSource(item.source, item.width, item.height, rgba);
        const std::lock_guard<std::mutex> lock(mutex);
        item.rgba = std::move(rgba);
        item.error = std::move(error);
        item.source = nullptr; // what it holds goes with the last holder
        item.done = true;
        finished.notify_all();
    }
    // Without threads: decodes the next picture still waiting; false when none is left.
    bool decodeNext() {
        while (next < order.size()) {
            const std::size_t i = order[next++];
            if (!items[i].done) {
                decode(i);
                return true;
            }
        }
        return false;
    }
    std::size_t next = 0; // without threads: the next place in `order`
};

class BackgroundPicture final : public Texture2D::PendingDecode {
public:
    BackgroundPicture(std::shared_ptr<BackgroundBatch> batch, std::size_t index)
        : batch_(std::move(batch)), index_(index) {}
    std::string take(std::vector<std::uint8_t>& rgba) override {
        if constexpr (!kHasThreads) {
            if (!batch_->items[index_].done) {
                countPictureDecodedByFrame();
                batch_->decode(index_); // wanted before its idle step came: decode it now
            }
        }
        std::unique_lock<std::mutex> lock(batch_->mutex);
        BackgroundItem& item = batch_->items[index_];
        batch_->finished.wait(lock, [&item] { return item.done; });
        rgba = std::move(item.rgba);
        return std::move(item.error);
    }

private:
    std::shared_ptr<BackgroundBatch> batch_;
    std::size_t index_;
};

// The one worker of every background batch: a thread that lives as long as the process,
// started before play (so a touch costs no thread creation), a few nice levels below the
// frames: under load it yields to them, yet it is never starved, since a frame that needs
// its picture waits for it (an idle-class thread could wait behind every other program).
class BackgroundDecoder {
public:
    ~BackgroundDecoder() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    void start() {
        if constexpr (!kHasThreads) {
            return;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    void post(std::shared_ptr<BackgroundBatch> batch) {
        if constexpr (!kHasThreads) {
            // One picture per idle step; the batch lives as long as its step needs it.
            addIdleWork([batch] { return batch->decodeNext(); });
            std::erase_if(pending_, [](const std::shared_ptr<BackgroundBatch>& b) {
                return b->next >= b->order.size();
            });
            pending_.push_back(std::move(batch));
            return;
        }
        start();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(batch));
            unfinished_.fetch_add(1, std::memory_order_relaxed);
        }
        wake_.notify_one();
    }
    void finish() {
        if constexpr (!kHasThreads) {
            for (const std::shared_ptr<BackgroundBatch>& batch : pending_) {
                while (batch->decodeNext()) {
                }
            }
            pending_.clear();
            return;
        }
        // Called after every headless frame: most find nothing posted, without a lock.
        if (unfinished_.load(std::memory_order_acquire) == 0) {
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && !working_; });
    }

private:
    void run() {
#if defined(__linux__)
        // Linux keeps a nice value for each thread: this lowers the worker's alone.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return; // stopping, with nothing left: a batch posted is always finished
            }
            std::shared_ptr<BackgroundBatch> batch = std::move(queue_.front());
            queue_.pop_front();
            working_ = true;
            lock.unlock();
            batch->work();
            batch.reset();
            lock.lock();
            working_ = false;
            unfinished_.fetch_sub(1, std::memory_order_release);
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<BackgroundBatch>> queue_;
    bool working_ = false, stopping_ = false;
    std::atomic<std::size_t> unfinished_{0}; // batches posted and not yet worked through
    std::thread thread_;
    std::vector<std::shared_ptr<BackgroundBatch>> pending_; // without threads: for finish()
};

BackgroundDecoder& backgroundDecoder() {
    static BackgroundDecoder decoder;
    return decoder;
}

std::atomic<std::uint64_t>& decodedByFrames() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

// Decodes every job on up to kMaxWorkers threads, the calling one among them, and
// adopts the results in list order (so failures are logged in that order).
void decodeSideBySide(std::vector<Job>& jobs) {
    const std::vector<std::size_t> order = largestFirst(jobs.size(), [&jobs](std::size_t i) {
        return std::int64_t(jobs[i].texture->getPixelsWide()) * jobs[i].texture->getPixelsHigh();
    });
    std::atomic<std::size_t> next{0};
    const auto work = [&jobs, &order, &next] {
        for (std::size_t i = next++; i < order.size(); i = next++) {
            Job& job = jobs[order[i]];
            job.error = job.texture->decodeInto(job.rgba);
        }
    };
    const std::size_t helpers = workersFor(jobs.size()) - 1; // the calling thread works too
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    decodedByFrames() += jobs.size();
    for (Job& job : jobs) {
        job.texture->adoptDecoded(std::move(job.rgba), job.error);
    }
}

} // namespace

void decodeTextures(const std::vector<Texture2D*>& textures) {
    std::vector<Job> jobs;
    std::vector<Texture2D*> underWay;
    for (Texture2D* texture : textures) {
        if (texture == nullptr || texture->isDecoded() ||
            std::any_of(jobs.begin(), jobs.end(),
                        [texture](const Job& job) { return job.texture == texture; })) {
            continue;
        }
        if (texture->isDecodeUnderWay()) {
            underWay.push_back(texture); // its worker is at it already
            continue;
        }
        jobs.push_back({texture, {}, {}});
    }
    if (!jobs.empty()) {
        decodeSideBySide(jobs);
    }
    for (Texture2D* texture : underWay) {
        texture->decode();
    }
}

void decodeTexturesInBackground(const std::vector<Texture2D*>& textures) {
    std::vector<Texture2D*> waiting;
    for (Texture2D* texture : textures) {
        if (texture != nullptr && !texture->isDecoded() && !texture->isDecodeUnderWay() &&
            std::find(waiting.begin(), waiting.end(), texture) == waiting.end()) {
            waiting.push_back(texture);
        }
    }
    if (waiting.empty()) {
        return;
    }
    auto batch = std::make_shared<BackgroundBatch>();
    batch->items.resize(waiting.size());
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        BackgroundItem& item = batch->items[i];
        item.source = waiting[i]->pendingSource();
        item.width = waiting[i]->getPixelsWide();
        item.height = waiting[i]->getPixelsHigh();
        waiting[i]->setPendingDecode(std::make_shared<BackgroundPicture>(batch, i));
    }
    batch->order = largestFirst(batch->items.size(), [&batch](std::size_t i) {
        return std::int64_t(batch->items[i].width) * batch->items[i].height;
    });
    backgroundDecoder().post(std::move(batch));
}

void startBackgroundDecoder() {
    backgroundDecoder().start();
}

void finishBackgroundDecodes() {
    backgroundDecoder().finish();
}

std::uint64_t picturesDecodedByFrames() {
    return decodedByFrames().load();
}

void countPictureDecodedByFrame() {
    ++decodedByFrames();
}

} // namespace engine
