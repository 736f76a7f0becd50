#include "platform/render/texture_decoding.h"

#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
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

} // namespace

void decodeTextures(const std::vector<Texture2D*>& textures) {
    std::vector<Job> jobs;
    for (Texture2D* texture : textures) {
        if (texture == nullptr || texture->isDecoded() ||
            std::any_of(jobs.begin(), jobs.end(),
                        [texture](const Job& job) { return job.texture == texture; })) {
            continue;
        }
        jobs.push_back({texture, {}, {}});
    }
    if (jobs.empty()) {
        return;
    }
    // Largest first, so the long decodes start at once and the small ones fill in.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto pixelCount = [&jobs](std::size_t i) {
        return std::int64_t(jobs[i].texture->getPixelsWide()) * jobs[i].texture->getPixelsHigh();
    };
    std::stable_sort(order.begin(), order.end(), [&pixelCount](std::size_t a, std::size_t b) {
        return pixelCount(a) > pixelCount(b);
    });
    std::atomic<std::size_t> next{0};
    const auto work = [&jobs, &order, &next] {
        for (std::size_t i = next++; i < order.size(); i = next++) {
            Job& job = jobs[order[i]];
            job.error = job.texture->decodeInto(job.rgba);
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto helpers =
        std::min<std::size_t>({std::size_t(kMaxWorkers), std::size_t(cores), jobs.size()}) -
        1; // the calling thread works too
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
}

} // namespace engine
