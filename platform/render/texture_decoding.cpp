#include "platform/render/texture_decoding.h"

#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

namespace {

// Enough to overlap a scene's few large pictures; more threads only queue up.
constexpr unsigned kMaxWorkers = 4;

struct Job {
    Texture2D* texture;
    std::vector<std::uint8_t> rgba;
    std::string error;
};

// How many threads a batch of `jobs` pictures is worth, the calling thread included.
std::size_t workersFor(std::size_t jobs) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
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
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;

    void work() {
        for (std::size_t i = next++; i < order.size(); i = next++) {
            BackgroundItem& item = items[order[i]];
            std::vector<std::uint8_t> rgba;
            std::string error = Texture2D::runSource(item.source, item.width, item.height, rgba);
            const std::lock_guard<std::mutex> lock(mutex);
            item.rgba = std::move(rgba);
            item.error = std::move(error);
            item.source = nullptr; // what it holds goes with the last holder
            item.done = true;
            finished.notify_all();
        }
    }
};

class BackgroundPicture final : public Texture2D::PendingDecode {
public:
    BackgroundPicture(std::shared_ptr<BackgroundBatch> batch, std::size_t index)
        : batch_(std::move(batch)), index_(index) {}
    std::string take(std::vector<std::uint8_t>& rgba) override {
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

// The workers of every background batch: those that have finished are joined when the
// next batch starts, the rest by finishBackgroundDecodes() and at exit.
class BackgroundWorkers {
public:
    ~BackgroundWorkers() { joinAll(); }
    void start(const std::shared_ptr<BackgroundBatch>& batch, std::size_t count) {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            auto done = std::make_shared<std::atomic<bool>>(false);
            workers_.push_back({std::thread([batch, done] {
                                    batch->work();
                                    done->store(true);
                                }),
                                done});
        }
    }
    void joinAll() {
        std::vector<Worker> workers;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            workers.swap(workers_);
        }
        for (Worker& worker : workers) {
            worker.thread.join();
        }
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

BackgroundWorkers& backgroundWorkers() {
    static BackgroundWorkers workers;
    return workers;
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
    if (jobs.empty()) {
        for (Texture2D* texture : underWay) {
            texture->decode();
        }
        return;
    }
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
    for (Job& job : jobs) {
        job.texture->adoptDecoded(std::move(job.rgba), job.error);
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
    backgroundWorkers().start(batch, workersFor(waiting.size()));
}

void finishBackgroundDecodes() {
    backgroundWorkers().joinAll();
}

} // namespace engine
