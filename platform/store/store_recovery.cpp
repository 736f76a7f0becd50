// Entry-by-entry recovery of a damaged store file.
#include "platform/store/store_recovery.h"

#include <pugixml.hpp>

namespace engine {

namespace {

constexpr const char* kOpen = "<entry";
constexpr const char* kClose = "</entry>";

// Parses one stand-alone <entry> element; false when it is not well-formed.
bool parseEntry(const std::string& xml, std::string& key, std::string& value) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        return false;
    }
    const pugi::xml_node entry = doc.child("entry");
    const pugi::xml_attribute k = entry.attribute("key");
    if (!entry || !k) {
        return false;
    }
    key = k.value();
    value = entry.text().as_string();
    return true;
}

} // namespace

RecoveredEntries recoverEntries(const std::string& text) {
    RecoveredEntries out;
    std::size_t at = text.find(kOpen);
    while (at != std::string::npos) {
        const std::size_t next = text.find(kOpen, at + 1);
        const std::string chunk = text.substr(at, next == std::string::npos ? next : next - at);
        at = next;
        std::string key, value;
        if (const std::size_t close = chunk.find(kClose); close != std::string::npos) {
            if (parseEntry(chunk.substr(0, close + std::string(kClose).size()), key, value)) {
                out.values[key] = value;
            } else {
                ++out.damaged;
            }
            continue;
        }
        const std::size_t tagEnd = chunk.find('>');
        if (tagEnd != std::string::npos && tagEnd > 0 && chunk[tagEnd - 1] == '/') {
            // An empty value is written as <entry key="..." />.
            if (parseEntry(chunk.substr(0, tagEnd + 1), key, value)) {
                out.values[key] = value;
            } else {
                ++out.damaged;
            }
            continue;
        }
        // Cut off: keep the opening tag and the value's whole items before the cut.
        const std::size_t comma = chunk.rfind(',');
        if (tagEnd != std::string::npos && comma != std::string::npos && comma > tagEnd &&
            parseEntry(chunk.substr(0, comma) + kClose, key, value)) {
            out.values[key] = value;
        } else {
            ++out.damaged;
        }
    }
    return out;
}

} // namespace engine
