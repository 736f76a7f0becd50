// Fuzzes the key-value store's file and both progress loaders on what it yields: any
// bytes as the saved file, opened, read back into stars, scores and the unlocked level,
// and flushed again.
#include "fuzz_support.h"

#include "game/levelend/progress_store.h"
#include "platform/store/durable_file.h"
#include "platform/store/key_value_store.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The system's files without forcing them to disk: durability is checked elsewhere, and
// a sync per input would make the fuzzer crawl.
class UnsyncedFiles final : public engine::FileLayer {
public:
    int create(const std::string& path, std::string& error) override {
        return system().create(path, error);
    }
    bool write(int fd, const std::string& bytes, std::string& error) override {
        return system().write(fd, bytes, error);
    }
    bool sync(int, std::string&) override { return true; }
    bool close(int fd, std::string& error) override { return system().close(fd, error); }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        return system().rename(from, to, error);
    }
    bool syncFolder(const std::string&, std::string&) override { return true; }
    void remove(const std::string& path) override { system().remove(path); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bootQuietly();
    const std::string path = fuzz::writeScratch("store.xml", data, size);
    static UnsyncedFiles files;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setFileLayer(&files);
    store->open(path);
    isles::PlayerProgress progress;
    isles::loadStarsAndScores(progress);
    const int unlocked = isles::loadUnlockLevel();
    for (int stars : progress.stars) {
        if (stars < 0 || stars > isles::kMaxStars) {
            std::abort(); // a damaged save must not reach the star pictures
        }
    }
    if (unlocked < 1 || unlocked > isles::kLevelCount) {
        std::abort();
    }
    store->flush();
    // A store that was kept from a corrupt file leaves numbered copies; keep the folder
    // from filling up over millions of runs.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ec)) {
        if (entry.path().filename().string().rfind("store.xml.", 0) == 0) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
    store->open("");
    return 0;
}
