/*
 * Puts generated data on disk. Text goes through the byte writer, a copy is read whole and then
 * goes through it too, and the picture savers leave the encoding to the canvas. Each of them first
 * makes the target's parent folders and gives up with false if that fails. A failing step prints a
 * line naming its path to stderr, so callers only need to pass the bool on.
 */
#include "tools/assetgen/file_output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace assetgen {

bool makeParentDirs(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "a.txt" has an empty parent: there is no folder to make and ec stays
    // clear.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    // The error code is tested because create_directories also returns false when the folder
    // already exists.
    if (ec) {
        std::fprintf(stderr, "assetgen: %s: cannot create folder: %s\n", path.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

bool writeBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (!makeParentDirs(path)) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A stream that failed to open ignores the write and stays failed, so this one test covers
    // opening too.
    if (!out) {
        std::fprintf(stderr, "assetgen: %s: cannot write file\n", path.c_str());
        return false;
    }
    return true;
}

bool writeTextFile(const std::string& path, const std::string& text) {
    return writeBinaryFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: %s: cannot read file\n", from.c_str());
        return false;
    }
    // The source is in memory before the target is truncated. The extra parentheses keep this from
    // being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return writeBinaryFile(to, bytes);
}

bool savePng(const Canvas& picture, const std::string& path) {
    if (!makeParentDirs(path)) {
        return false;
    }
    if (!picture.savePng(path)) {
        std::fprintf(stderr, "assetgen: %s: cannot write PNG\n", path.c_str());
        return false;
    }
    return true;
}

bool saveJpeg(const Canvas& picture, const std::string& path) {
    if (!makeParentDirs(path)) {
        return false;
    }
    if (!picture.saveJpeg(path)) {
        std::fprintf(stderr, "assetgen: %s: cannot write JPEG\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
