#include "platform/assets/file_utils.h"

#include "platform/assets/input_file.h"
#include "platform/base/log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#ifndef ISLES_DEFAULT_ASSET_ROOT
#define ISLES_DEFAULT_ASSET_ROOT "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

// A name with a ".." component could reach files outside the asset root.
bool leavesRoot(const std::string& name) {
    for (const auto& part : fs::path(name)) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

std::string stripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') {
        p.pop_back();
    }
    if (p == "/" || p == ".") {
        return p == "." ? std::string() : p;
    }
    return p;
}

std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return a.back() == '/' ? a + b : a + "/" + b;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    // Kept absolute: resolved paths are handed back to the caches, which look them up
    // again, and a relative root would be joined onto them a second time.
    std::error_code ec;
    const std::filesystem::path absolute =
        dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    root_ = stripTrailingSlashes(ec || dir.empty() ? dir : absolute.lexically_normal().string());
    resolved_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    resolved_.clear();
    for (const auto& p : paths) {
        addSearchPath(p, false);
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string p = stripTrailingSlashes(path);
    resolved_.clear();
    auto existing = std::find(searchPaths_.begin(), searchPaths_.end(), p);
    if (existing != searchPaths_.end()) {
        if (!front) {
            return; // appending a path already there changes nothing
        }
        searchPaths_.erase(existing); // asked for first: it moves to the front
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), p);
    } else {
        searchPaths_.push_back(p);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (leavesRoot(name)) {
        static std::set<std::string> logged;
        if (logged.insert(name).second) {
            log("FileUtils: refusing '" + name + "': the name leaves the asset root");
        }
        return "";
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : "";
    }
    if (const auto hit = resolved_.find(name); hit != resolved_.end()) {
        if (isRegularFile(hit->second)) {
            return hit->second;
        }
        resolved_.erase(hit);
    }
    for (const auto& sp : searchPaths_) {
        std::string base = (!sp.empty() && sp.front() == '/') ? sp : joinPath(root_, sp);
        std::string candidate = joinPath(base, name);
        if (isRegularFile(candidate)) {
            resolved_.emplace(name, candidate);
            return candidate;
        }
    }
    return "";
}

const std::string* FileUtils::rememberedPath(const std::string& name) const {
    const auto hit = resolved_.find(name);
    return hit == resolved_.end() ? nullptr : &hit->second;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<unsigned char>>
FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::string error;
    auto bytes = readFileBytes(path, error);
    if (!bytes) {
        log("FileUtils: " + error + " '" + path + "'");
    }
    return bytes;
}

std::optional<std::vector<unsigned char>> FileUtils::readFileBytes(const std::string& path,
                                                                   std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return std::nullopt;
    }
    // Read in blocks rather than a character at a time: every level start reads its
    // atlases and pictures again. A file of known size is read in one block, one byte
    // longer so the read sees its end: a vector grown block by block can hold twice what
    // it read, and some callers keep the bytes.
    std::vector<unsigned char> bytes;
    constexpr std::size_t kBlock = 64 * 1024;
    std::size_t block = kBlock;
    std::error_code sizeError;
    if (const auto size = std::filesystem::file_size(path, sizeError); !sizeError && size > 0) {
        block = std::size_t(size) + 1;
    }
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + block);
        in.read(reinterpret_cast<char*>(bytes.data() + had), std::streamsize(block));
        bytes.resize(had + std::size_t(in.gcount()));
        if (!in) {
            break;
        }
        block = kBlock; // it grew since its size was read
    }
    if (in.bad()) {
        error = "read error in";
        return std::nullopt;
    }
    if (bytes.capacity() - bytes.size() > kBlock / 16) {
        bytes.shrink_to_fit();
    }
    return bytes;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    auto bytes = getDataFromFile(name);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::locateAssetRoot(const std::string& argv0, std::string* error) {
    if (const char* env = std::getenv("ISLES_ASSETS"); env && *env) {
        // Set by a person on purpose: a wrong folder is an error, not a hint to ignore.
        if (const std::string problem = assetFolderProblem(env); !problem.empty()) {
            if (error != nullptr) {
                *error = "ISLES_ASSETS=\"" + std::string(env) + "\": the folder " + problem;
            }
            return "";
        }
        return stripTrailingSlashes(env);
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = fs::path(argv0);
    }
    if (std::string beside = assetRootBeside(exe.string()); !beside.empty()) {
        return beside;
    }
    return ISLES_DEFAULT_ASSET_ROOT;
}

std::string FileUtils::assetRootBeside(const std::string& executable) {
    if (executable.empty()) {
        return "";
    }
    // The build tree (build/bin next to build/assets), then an installed game
    // (PREFIX/bin next to PREFIX/share/sweet-isles).
    std::error_code ec;
    for (const char* relative : {"assets", "share/sweet-isles"}) {
        const fs::path candidate = fs::path(executable).parent_path() / ".." / relative;
        if (isDirectory(candidate.string())) {
            return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return "";
}

} // namespace engine
