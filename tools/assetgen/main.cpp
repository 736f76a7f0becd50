// isles-assetgen: writes the whole asset set into an asset root.
//   isles-assetgen [--threads N] [--prune] DIR   generate every file under DIR; with
//       --prune also delete files the generator no longer writes (the level files in
//       DIR/Level are not the generator's and stay)
//   isles-assetgen --manifest           print the manifest (tools/assetgen/manifest.txt)
//   isles-assetgen --outputs            print every file a run writes, one a line
//   isles-assetgen --icon SIZE FILE     draw the app icon at SIZE px into FILE (the web
//       manifest's sizes are not the desktop's)
#include "tools/assetgen/app_icon.h"
#include "tools/assetgen/catalogue.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Files left from an earlier generator (a renamed frame's atlas, a dropped picture)
// would otherwise stay in the build's asset root and be found by name.
void pruneStale(const std::string& root) {
    namespace fs = std::filesystem;
    std::set<std::string> outputs;
    for (const assetgen::Job& job : assetgen::allJobs()) {
        outputs.insert(job.outputs.begin(), job.outputs.end());
    }
    std::error_code ec;
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root, ec).generic_string();
        if (rel == "Level" || rel.rfind("Level/", 0) == 0) {
            continue;
        }
        if (it->is_regular_file() && !outputs.count(rel)) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& p : stale) {
        std::fprintf(stderr, "isles-assetgen: removing stale %s\n", p.c_str());
        fs::remove(p, ec);
    }
}

} // namespace

int main(int argc, char** argv) {
    int threads = int(std::thread::hardware_concurrency());
    std::string root;
    bool prune = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--manifest") {
            std::fputs(assetgen::manifestText().c_str(), stdout);
            return 0;
        }
        if (arg == "--outputs") {
            std::set<std::string> files;
            for (const assetgen::Job& job : assetgen::allJobs()) {
                files.insert(job.outputs.begin(), job.outputs.end());
            }
            for (const std::string& f : files) {
                std::printf("%s\n", f.c_str());
            }
            return 0;
        }
        if (arg == "--icon" && i + 2 < argc) {
            const int size = std::atoi(argv[i + 1]);
            if (size < 16 || size > 4096) {
                std::fprintf(stderr, "isles-assetgen: bad icon size '%s'\n", argv[i + 1]);
                return 2;
            }
            return assetgen::appIconCanvas(size).savePng(argv[i + 2]) ? 0 : 1;
        }
        if (arg == "--prune") {
            prune = true;
            continue;
        }
        if (arg == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
            continue;
        }
        root = arg;
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: isles-assetgen [--threads N] DIR | --manifest | --outputs\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    bool ok = assetgen::generateAll(root, threads < 1 ? 1 : threads);
    if (ok && prune) {
        pruneStale(root);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "isles-assetgen: %s %s in %.2f s\n", ok ? "wrote" : "FAILED writing",
                 root.c_str(), seconds);
    return ok ? 0 : 1;
}
