// The player's progress in a browser: the store's file lives in a folder of the page's
// file system that mirrors IndexedDB (mounted and loaded before the game starts, by
// web_pre.js). The store writes it by the same durable replacement as on desktop; its
// last step, the folder's sync, hands the folder to IndexedDB in one transaction, and
// the save is durable (counted) only once that transaction has completed. A tab closed
// in the middle leaves IndexedDB holding the old file or the new one, never a mix.
#pragma once

#include "platform/store/durable_file.h"

#include <string>

namespace web {

inline constexpr const char* kSaveFolder = "/save";

// The system's files, plus the hand-over to IndexedDB after each folder sync.
class IndexedDbFiles : public engine::FileLayer {
public:
    int create(const std::string& path, std::string& error) override;
    bool write(int fd, const std::string& bytes, std::string& error) override;
    bool sync(int fd, std::string& error) override;
    bool close(int fd, std::string& error) override;
    bool rename(const std::string& from, const std::string& to, std::string& error) override;
    bool syncFolder(const std::string& folder, std::string& error) override;
    void remove(const std::string& path) override;
};

// Whether the save folder was loaded from IndexedDB ("" when it was; else the problem:
// the progress is then kept for this visit only).
std::string saveFolderProblem();
// Saves handed to IndexedDB since the page opened, numbered from 1, and the last of
// them known durable (every one up to it is): a save is acknowledged once it is there.
int askedSaves();
int durableSaves();

} // namespace web
