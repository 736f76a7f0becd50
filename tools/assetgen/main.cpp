// isles-assetgen: writes the whole asset set into an asset root.
//   isles-assetgen [--threads N] DIR   generate every file under DIR
//   isles-assetgen --manifest           print the manifest (tools/assetgen/manifest.txt)
//   isles-assetgen --outputs            print every file a run writes, one a line
#include "tools/assetgen/catalogue.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    int threads = int(std::thread::hardware_concurrency());
    std::string root;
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
    const bool ok = assetgen::generateAll(root, threads < 1 ? 1 : threads);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "isles-assetgen: %s %s in %.2f s\n", ok ? "wrote" : "FAILED writing",
                 root.c_str(), seconds);
    return ok ? 0 : 1;
}
