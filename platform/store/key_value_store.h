// The persistent key-value store: strings, integers, floats and booleans by key, written
// to one XML file on flush so that a crash or a power cut leaves the old save or the new
// one (see durable_file.h). A corrupt file is logged, copied aside to a numbered
// "<file>.corrupt" and read entry by entry, keeping every entry that still reads.
#pragma once

#include <map>
#include <string>

namespace engine {

class FileLayer;

class KeyValueStore {
public:
    static KeyValueStore* getInstance();
    // Chooses the backing file and loads it; "" keeps everything in memory only.
    void open(const std::string& path);
    const std::string& path() const { return path_; }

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
    // Writes to disk; false (and a log line) when the file cannot be written.
    bool flush();
    // Forgets every key in memory (the file changes at the next flush).
    void clear();
    // The file calls flush makes; nullptr = the operating system's (tests inject faults).
    void setFileLayer(FileLayer* files) { files_ = files; }

private:
    void recoverFrom(const std::string& text, const std::string& problem);

    FileLayer* files_ = nullptr;
    std::string path_;
    std::map<std::string, std::string> values_;
};

} // namespace engine
