// The key-value store's file: <store><entry key="...">value</entry>...</store>, every
// value kept as text. The text is made on the main thread at flush; the writer thread
// writes it to "<file>.tmp", forces it to disk and renames it over the file.
#include "platform/store/key_value_store.h"

#include "platform/assets/input_file.h"
#include "platform/base/frame_end.h"
#include "platform/base/log.h"
#include "platform/store/durable_file.h"
#include "platform/store/store_recovery.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <type_traits>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoot = "store";
constexpr const char* kEntry = "entry";
// Copies of damaged files kept side by side before the oldest is left alone.
constexpr int kMostCorruptCopies = 100;

// Follows symbolic links to the file they name (one that may not exist yet). Gives up
// after 40 links, as the system does; the loop's own path then fails to open.
std::string followLinks(const std::string& path) {
    fs::path at = path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) {
            break;
        }
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) {
            break;
        }
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at.string();
}

// Sets a damaged file's bytes aside as "<file>.corrupt", or "<file>.corrupt.2", ".3",
// ... when earlier copies hold other damage: a copy a person may still need is never
// overwritten, and the same damage seen again at every start is kept once. The copy is
// written whole or not at all. "" with the reason in `error` when it could not be kept.
std::string keepCorruptCopy(const std::string& path, const std::string& bytes, FileLayer& files,
                            std::string& error) {
    for (int n = 1; n <= kMostCorruptCopies; ++n) {
        const std::string copy = path + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(copy, ec))) {
            std::string earlier;
            if (readInputFile(copy, bytes.size(), earlier).empty() && earlier == bytes) {
                return copy;
            }
            continue;
        }
        error = replaceFileDurably(copy, bytes, files);
        return error.empty() ? copy : "";
    }
    error = "all " + std::to_string(kMostCorruptCopies) + " copy names are taken";
    return "";
}

template <typename T> bool parseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
#if !defined(__cpp_lib_to_chars)
    // A library without floating-point from_chars (the web build's): strtof, which
    // reads the same texts in the C locale the game never changes.
    if constexpr (std::is_floating_point_v<T>) {
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
            return false;
        }
        char* stop = nullptr;
        errno = 0;
        out = T(std::strtod(begin, &stop));
        return errno == 0 && stop == end;
    } else
#endif
    {
        auto [ptr, ec] = std::from_chars(begin, end, out);
        return ec == std::errc() && ptr == end;
    }
}

// Shortest text that reads back as the same float.
std::string floatText(float value) {
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::to_string(value);
#else
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (std::strtof(buf, nullptr) == value) {
            break;
        }
    }
    return buf;
#endif
}

} // namespace

KeyValueStore* KeyValueStore::getInstance() {
    // The system's file layer is made first so that it is destroyed after the store,
    // whose destructor may still be writing through it at exit.
    static FileLayer& files = FileLayer::system();
    (void)files;
    static KeyValueStore instance;
    // Saves are written on a thread of their own; a failed one is logged at the end of
    // the next frame, on the main thread.
    static const bool reporting = (addFrameEndTask([] { instance.reportWrites(); }), true);
    (void)reporting;
    return &instance;
}

KeyValueStore::~KeyValueStore() {
    writer_.finish();
    // At exit the log may already be gone: a failure still reaches the terminal.
    for (const std::string& problem : writer_.takeProblems()) {
        std::fprintf(stderr, "key-value store %s\n", problem.c_str());
    }
}

void KeyValueStore::setFileLayer(FileLayer* files) {
    finishWrites();
    files_ = files;
}

bool KeyValueStore::finishWrites() {
    writer_.finish();
    return reportWrites();
}

bool KeyValueStore::reportWrites() {
    const std::vector<std::string> problems = writer_.takeProblems();
    for (const std::string& problem : problems) {
        log("key-value store " + problem);
    }
    return problems.empty();
}

void KeyValueStore::open(const std::string& path) {
    finishWrites();
    lock_.release();
    path_ = path;
    target_ = path.empty() ? "" : followLinks(path);
    notSaving_.clear();
    values_.clear();
    if (!path_.empty()) {
        load();
    }
}

void KeyValueStore::stopSaving(const std::string& line, const std::string& phrase) {
    log("key-value store '" + path_ + "': " + line);
    notSaving_ = phrase;
    lock_.release();
}

void KeyValueStore::load() {
    // Nothing but a regular file is read or replaced: a rename over a device or a pipe
    // would put a file in its place, and /dev/zero would be read until memory runs out.
    std::error_code ec;
    const fs::file_status status = fs::status(target_, ec);
    if (status.type() == fs::file_type::directory) {
        stopSaving("the path is a folder, not a file; progress is kept in memory only",
                   "the save is a folder");
        return;
    }
    if (fs::exists(status) && status.type() != fs::file_type::regular) {
        stopSaving("is not a regular file (a device, a pipe or a socket); progress is kept in "
                   "memory only",
                   "the save is not a file");
        return;
    }
    std::string holder;
    if (lock_.take(target_, holder) == StoreLock::Outcome::Taken) {
        // Its saves would be overwritten by this run's older copy, and the other way round.
        stopSaving("in use by another running game" +
                       (holder.empty() ? std::string() : " (process " + holder + ")") +
                       "; this run does not save its progress",
                   "another game has the save open");
    } else {
        // Only the holder of the lock writes the file, so a temporary file of a process
        // that is gone is what a save killed between writing and renaming left; the real
        // file is still the last whole save.
        for (const std::string& temp : removeStaleTemporaries(target_)) {
            log("key-value store '" + path_ + "': removed '" + temp +
                "' left by an unfinished save");
        }
    }
    if (!fs::exists(status)) {
        return; // a first run: nothing stored yet
    }
    std::string text;
    if (const std::string problem = readInputFile(target_, kMaxFileBytes, text); !problem.empty()) {
        stopSaving(problem + "; saving is off for this run, so the file is kept as it is",
                   "the save cannot be read");
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    const pugi::xml_node root = doc.child(kRoot);
    std::string problem;
    if (!parsed) {
        problem = std::string("not well-formed XML (") + parsed.description() + ")";
    } else if (!root) {
        problem = std::string("no <") + kRoot + "> element";
    }
    if (problem.empty()) {
        for (pugi::xml_node e = root.child(kEntry); e; e = e.next_sibling(kEntry)) {
            const pugi::xml_attribute key = e.attribute("key");
            if (!key) {
                problem = "an entry without a key";
                break;
            }
            values_[key.value()] = e.text().as_string();
        }
    }
    if (!problem.empty()) {
        recoverFrom(text, problem);
    }
}

void KeyValueStore::recoverFrom(const std::string& text, const std::string& problem) {
    const RecoveredEntries recovered = recoverEntries(text);
    values_ = recovered.values;
    std::string keys;
    for (const auto& [key, value] : values_) {
        keys += (keys.empty() ? "" : ", ") + key;
    }
    const std::string found =
        problem + "; recovered " + std::to_string(values_.size()) + " entries" +
        (keys.empty() ? "" : " (" + keys + ")") +
        (recovered.damaged ? ", lost " + std::to_string(recovered.damaged) : "");
    // Keep the damaged file: the next flush replaces it, the copy stays for a person to
    // look at. Without a whole copy the file itself is the only one, and stays.
    std::string error;
    const std::string copy =
        keepCorruptCopy(target_, text, files_ ? *files_ : FileLayer::system(), error);
    if (copy.empty()) {
        stopSaving(found + "; could not keep a copy (" + error +
                       "), so saving is off for this run and the file is kept as it is",
                   "the damaged save cannot be copied");
        return;
    }
    log("key-value store '" + path_ + "': " + found + ", copy kept as '" + copy + "'");
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = value;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int def) const {
    auto it = values_.find(key);
    int v = 0;
    return it != values_.end() && parseNumber(it->second, v) ? v : def;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    values_[key] = std::to_string(value);
}

float KeyValueStore::getFloatForKey(const std::string& key, float def) const {
    auto it = values_.find(key);
    float v = 0;
    return it != values_.end() && parseNumber(it->second, v) ? v : def;
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    values_[key] = floatText(value);
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    if (it->second == "true") {
        return true;
    }
    if (it->second == "false") {
        return false;
    }
    return def;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    values_[key] = value ? "true" : "false";
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void KeyValueStore::deleteKey(const std::string& key) {
    values_.erase(key);
}

void KeyValueStore::clear() {
    values_.clear();
}

bool KeyValueStore::flush() {
    reportWrites();
    if (path_.empty()) {
        return true; // memory-only store
    }
    if (!notSaving_.empty()) {
        return false; // said once, when the store was opened
    }
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : values_) {
        pugi::xml_node e = root.append_child(kEntry);
        e.append_attribute("key") = key.c_str();
        e.text().set(value.c_str());
    }
    std::error_code ec;
    if (const fs::file_status now = fs::status(target_, ec);
        fs::exists(now) && now.type() != fs::file_type::regular) {
        log("key-value store '" + path_ + "': " +
            (now.type() == fs::file_type::directory
                 ? "the path is a folder, not a file"
                 : "is not a regular file (a device, a pipe or a socket)") +
            "; not saved");
        return false;
    }
    std::ostringstream text;
    doc.save(text, "  ");
    writer_.write(target_, text.str(), files_ ? *files_ : FileLayer::system());
    return true;
}

} // namespace engine
