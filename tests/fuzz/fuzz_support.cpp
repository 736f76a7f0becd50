// The fuzz targets' shared set-up; see fuzz_support.h.
#include "fuzz_support.h"

#include "platform/assets/file_utils.h"
#include "platform/base/log.h"
#include "sim/level_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fuzz {

namespace {

// One folder per process (parallel fuzzing jobs must not share input files), removed
// when the fuzzer exits.
struct Scratch {
    // The process id keeps the names apart: process 4321 works in isles-fuzz-4321 under the
    // system's temporary folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("isles-fuzz-" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
        // The error code overload reports a failed removal instead of throwing, which inside a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::filesystem::path& scratchDir() {
    static const Scratch scratch;
    return scratch.dir;
}

} // namespace

void bootQuietly() {
    // The static's initialiser runs on the first call only, so later inputs pay just for a check.
    static const bool booted = [] {
        engine::setLogToStderr(std::getenv("ISLES_FUZZ_LOG") != nullptr);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const char* env = std::getenv("ISLES_ASSETS");
        // An ISLES_ASSETS that is set but empty counts as unset.
        files->setAssetRoot(env && *env ? std::string(env)
                                        : engine::FileUtils::locateAssetRoot(""));
        files->setSearchPaths({""});
        files->addSearchPath("res");
        files->addSearchPath("res/panelccs");
        return true;
    }();
    (void)booted;
}

std::string scratchPath(const std::string& name) {
    return (scratchDir() / name).string();
}

void placeInScratch(const std::string& name, const std::string& asset) {
    const std::filesystem::path to = scratchPath(name);
    std::error_code ec;
    if (!std::filesystem::exists(to, ec)) {
        // The asset root read below is set by the boot, so this works even as a target's first
        // call.
        bootQuietly();
        const std::string root = engine::FileUtils::getInstance()->getAssetRoot();
        // A failed copy is not reported; as long as no file is there, the next call tries again.
        std::filesystem::copy_file(std::filesystem::path(root) / asset, to, ec);
    }
}

std::string writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchPath(name);
    // Inputs reuse the same name, so truncating matters: 10 bytes written after 100 leave a file
    // of 10. The stream's destructor flushes and closes it before the caller opens the path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

sim::LevelHarness& sharedHarness() {
    // Booting comes first so that the harness is built with the asset root and search paths in
    // place.
    static const std::unique_ptr<sim::LevelHarness> harness = [] {
        bootQuietly();
        return std::make_unique<sim::LevelHarness>();
    }();
    return *harness;
}

} // namespace fuzz
