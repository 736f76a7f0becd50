/*
 * Turns XML property lists into trees of PlistValue and keeps the parsed files in memory.
 * readPlistFile resolves a name to a path, answers from its stored trees when the file looks
 * unchanged, and otherwise hands the text to parsePlist. That locates the top dictionary and lets
 * readValue descend through it recursively; one bad element anywhere rejects the whole document.
 * Callers then query the tree by key, and numbersInString splits the strings that pack several
 * numbers together.
 */
#include "platform/assets/plist_reader.h"

#include "platform/assets/file_utils.h"
#include "platform/base/log.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

namespace engine {

// The pointer leads into this value's own map, so it is good only while this value lives and the
// entry stays in it. On a value that readValue filled as anything but a dictionary the map is
// empty, and the answer is nullptr.
const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

std::optional<double> PlistValue::asNumber() const {
    switch (type) {
    case Type::Real:
    case Type::Integer:
    case Type::Bool:
        return number;
    case Type::String: {
        const char* begin = text.c_str();
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        // strtod stops at the first character that cannot continue a number, so "12px" yields 12.
        // Only text with no number at its front, such as "" or "abc", leaves end at begin.
        if (end == begin) {
            return std::nullopt;
        }
        return v;
    }
    default:
        return std::nullopt;
    }
}

double PlistValue::numberOr(const std::string& key, double def) const {
    const PlistValue* v = find(key);
    if (!v) {
        return def;
    }
    // The default also covers a key that is present but has no numeric reading, such as an array.
    return v->asNumber().value_or(def);
}

std::string PlistValue::stringOr(const std::string& key, const std::string& def) const {
    const PlistValue* v = find(key);
    // Numbers are not turned into text: an <integer> under the key gives the default.
    return (v && v->type == Type::String) ? v->text : def;
}

namespace {

// Returns false when an element of an unknown kind turns up.
bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& problem) {
    const std::string name = node.name();
    if (name == "string") {
        out.type = PlistValue::Type::String;
        out.text = node.text().as_string();
    } else if (name == "real" || name == "integer") {
        out.type = name == "real" ? PlistValue::Type::Real : PlistValue::Type::Integer;
        const char* s = node.text().as_string();
        char* end = nullptr;
        out.number = std::strtod(s, &end);
        if (end == s) {
            problem = "<" + name + "> without a number";
            return false;
        }
    } else if (name == "true" || name == "false") {
        out.type = PlistValue::Type::Bool;
        out.number = name == "true" ? 1 : 0;
    } else if (name == "array") {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Only elements count as entries; other nodes between them are passed over.
            if (child.type() != pugi::node_element) {
                continue;
            }
            PlistValue v;
            if (!readValue(child, v, problem)) {
                return false;
            }
            out.array.push_back(std::move(v));
        }
    } else if (name == "dict") {
        out.type = PlistValue::Type::Dict;
        std::string key;
        // Kept apart from the key text, so that an empty <key> still counts as a key.
        bool haveKey = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::string(child.name()) == "key") {
                key = child.text().as_string();
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                problem = "a <" + std::string(child.name()) + "> value without a <key>";
                return false;
            }
            PlistValue v;
            if (!readValue(child, v, problem)) {
                return false;
            }
            // A key that occurs twice keeps its last value.
            out.dict[key] = std::move(v);
            // Each value uses up its key. After <key>a</key><integer>1</integer>, a second
            // <integer> directly behind is refused for want of a key.
            haveKey = false;
        }
    } else if (name == "data" || name == "date") {
        // Both are kept as the text written in the file; the contents of <data> are not decoded.
        out.type = PlistValue::Type::String;
        out.text = node.text().as_string();
    } else {
        problem = "unknown element <" + name + ">";
        return false;
    }
    return true;
}

} // namespace

std::optional<PlistValue> parsePlist(const std::string& text, const std::string& nameForLog) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
    if (!res) {
        log("plist '" + nameForLog + "': not well-formed XML (" + res.description() +
            " at offset " + std::to_string(res.offset) + ")");
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist");
    // With a <plist> root only a <dict> directly inside it counts; without that root, a bare
    // <dict> at the top of the document is accepted.
    pugi::xml_node dict = root ? root.child("dict") : doc.child("dict");
    if (!dict) {
        log("plist '" + nameForLog + "': no top-level <dict>");
        return std::nullopt;
    }
    PlistValue out;
    std::string problem;
    if (!readValue(dict, out, problem)) {
        log("plist '" + nameForLog + "': " + problem);
        return std::nullopt;
    }
    return out;
}

// Walks the string once, jumping past each number it reads and one character past anything else.
// "{{2,2},{72,72}}" gives 2, 2, 72, 72, and "1-2" gives 1 and -2.
std::vector<double> numbersInString(const std::string& s) {
    std::vector<double> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // A lone sign or point starts no number. strtod then leaves end at p, and the step
            // below moves on, without which the loop would never finish.
            if (end != p) {
                out.push_back(v);
                p = end;
                continue;
            }
        }
        ++p;
    }
    return out;
}

namespace {

// The atlases and animation files are read again at every level start, and the bot and
// the tests start thousands: a file already parsed is served from memory while its size
// and modification time are unchanged. (Particle files have their own cache of built
// definitions in the particle system.)
struct ParsedFile {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    PlistValue value;
};

// Hands back the current size and time through the last two parameters; a failed lookup counts as
// changed.
bool sameFile(const std::string& path, const ParsedFile& cached, std::uintmax_t& size,
              std::filesystem::file_time_type& modified) {
    std::error_code ec;
    size = std::filesystem::file_size(path, ec);
    // Tested here because the next call reuses ec and would wipe out this failure.
    if (ec) {
        return false;
    }
    modified = std::filesystem::last_write_time(path, ec);
    return !ec && size == cached.size && modified == cached.modified;
}

} // namespace

std::optional<PlistValue> readPlistFile(const std::string& name, AssetKind kind,
                                        std::string& path) {
    // Keyed by full path, so different names that resolve to one file share an entry. The map has
    // no lock, so calls must not overlap on several threads.
    static std::map<std::string, ParsedFile> parsedFiles;
    FileUtils* files = FileUtils::getInstance();
    path = files->fullPathForFilename(name);
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    if (!path.empty()) {
        const auto hit = parsedFiles.find(path);
        if (hit != parsedFiles.end() && sameFile(path, hit->second, size, modified)) {
            // The caller gets a copy, so changing it leaves the stored tree as it was.
            return hit->second.value;
        }
    }
    auto text = path.empty() ? std::nullopt : files->getStringFromFile(path);
    if (!text) {
        reportMissingAsset(kind, name);
        return std::nullopt;
    }
    auto parsed = parsePlist(*text, path);
    std::error_code ec;
    size = std::filesystem::file_size(path, ec);
    modified = std::filesystem::last_write_time(path, ec);
    // Only trees that parsed are stored; a broken file is therefore read and logged again on every
    // request.
    if (parsed && !ec) {
        parsedFiles[path] = ParsedFile{size, modified, *parsed};
    }
    return parsed;
}

} // namespace engine
