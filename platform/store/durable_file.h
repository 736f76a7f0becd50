// Replacing a file so that a crash or a power cut at any moment leaves either the old
// contents or the new ones, never a torn or empty file: write a temporary file, force
// it to disk, rename it over the old one, then force the folder entry to disk. The
// file calls go through a small layer that tests replace to fail or cut any step.
#pragma once

#include <string>
#include <vector>

namespace engine {

class FileLayer {
public:
    virtual ~FileLayer() = default;
    // Each call returns false and leaves errno-style text in `error` when it fails.
    virtual int create(const std::string& path, std::string& error) = 0; // truncating
    virtual bool write(int fd, const std::string& bytes, std::string& error) = 0;
    virtual bool sync(int fd, std::string& error) = 0;
    virtual bool close(int fd, std::string& error) = 0;
    virtual bool rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool syncFolder(const std::string& folder, std::string& error) = 0;
    virtual void remove(const std::string& path) = 0;
    // Gives the open file `fd` the permission bits of `like` when that file exists, so a
    // replaced file keeps the mode its owner chose. Layers without modes do nothing.
    virtual void copyMode(const std::string& like, int fd) {
        (void)like;
        (void)fd;
    }

    // The operating system's files.
    static FileLayer& system();
};

// The temporary file this process writes `path` through: "<path>.tmp.<process id>",
// so two processes saving the same file never write into each other's.
std::string temporaryNameFor(const std::string& path);

// Removes the temporary files of `path` that unfinished saves left ("<path>.tmp", and
// "<path>.tmp.<id>" of a process that no longer runs); returns the names removed.
std::vector<std::string> removeStaleTemporaries(const std::string& path);

// Replaces `path` with `bytes` through temporaryNameFor(path), keeping the old file's
// mode. "" on success, otherwise the problem, naming the step that failed; the old
// file is then untouched and the temporary file is gone.
std::string replaceFileDurably(const std::string& path, const std::string& bytes,
                               FileLayer& files = FileLayer::system());

} // namespace engine
