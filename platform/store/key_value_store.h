// The persistent key-value store: strings, integers, floats and booleans by key, written
// to one XML file on flush so that a crash or a power cut leaves the old save or the new
// one (see durable_file.h). The disk work runs on a writer thread (store_writer.h), so a
// flush never holds a frame up. A corrupt file is logged, copied aside to a numbered
// "<file>.corrupt" and read entry by entry, keeping every entry that still reads.
// Saved progress is never written over unseen: a file that cannot be read, or damaged
// and not set aside whole, or locked by another running game (store_lock.h), or not a
// regular file, turns saving off for the run, with one log line saying why.
#pragma once

#include "platform/store/store_lock.h"
#include "platform/store/store_writer.h"

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class FileLayer;

class KeyValueStore {
public:
    static KeyValueStore* getInstance();
    // Writes what is still waiting to be written.
    ~KeyValueStore();
    // Chooses the backing file and loads it; "" keeps everything in memory only. Waits for
    // the writes still under way first, so it reads what was flushed.
    // A symbolic link is followed once, here: saves replace the file it points to.
    void open(const std::string& path);
    const std::string& path() const { return path_; }
    // "" while flushes reach the file; otherwise why this run does not save, as a short
    // phrase for the player ("the save cannot be read").
    const std::string& notSaving() const { return notSaving_; }

    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    void setStringForKey(const std::string& key, const std::string& value);
    int getIntegerForKey(const std::string& key, int def = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    float getFloatForKey(const std::string& key, float def = 0.0f) const;
    void setFloatForKey(const std::string& key, float value);
    bool getBoolForKey(const std::string& key, bool def = false) const;
    void setBoolForKey(const std::string& key, bool value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    // Hands the whole store to the writer thread and returns at once; a later flush
    // before that write starts replaces it. false (and a log line) when the path cannot
    // hold a file; a write that fails on the disk is logged when it is found (the next
    // flush, reportWrites or finishWrites).
    bool flush();
    // Blocks until every flush so far is on the disk (going to the background, exiting);
    // false when a write since the last report failed, each failure logged.
    bool finishWrites();
    // Logs the failures of writes that have finished, without waiting (once a frame).
    // false when there was one.
    bool reportWrites();
    // Forgets every key in memory (the file changes at the next flush).
    void clear();
    // The file calls flush makes; nullptr = the operating system's (tests inject faults).
    // Waits for the writes under way, which use the layer they were given.
    void setFileLayer(FileLayer* files);

    // Largest store file read; the progress of every level takes a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = 4 << 20;

private:
    void load();
    void recoverFrom(const std::string& text, const std::string& problem);
    // Logs `line` and turns saving off for the run with `phrase` as the reason.
    void stopSaving(const std::string& line, const std::string& phrase);

    FileLayer* files_ = nullptr;
    std::string path_;
    std::string target_; // the file saves replace: path_ with its links followed
    std::string notSaving_;
    StoreLock lock_;
    std::map<std::string, std::string> values_;
    StoreWriter writer_;
};

} // namespace engine
