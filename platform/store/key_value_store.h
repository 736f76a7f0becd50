// The persistent key-value store: strings and integers by key, written to one file
// atomically on flush (write a temporary file, then rename), so a crash never leaves
// a half-written save. A corrupt file is logged, kept aside, and read as empty.
#pragma once

#include <map>
#include <string>

namespace engine {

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
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    // Writes to disk; false (and a log line) when the file cannot be written.
    bool flush();
    void clear();

private:
    std::string path_;
    std::map<std::string, std::string> values_;
};

} // namespace engine
