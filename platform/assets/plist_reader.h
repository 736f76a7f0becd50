// Reading Apple XML property lists (atlases, animation and particle files) into a
// small value tree. Only the element kinds our asset files use are understood.
#pragma once

#include "platform/assets/asset_check.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PlistValue {
    enum class Type { String, Real, Integer, Bool, Array, Dict };
    Type type = Type::String;
    std::string text;  // String
    double number = 0; // Real, Integer, Bool (0 / 1)
    std::vector<PlistValue> array;
    std::map<std::string, PlistValue> dict;

    const PlistValue* find(const std::string& key) const;
    // Number of a Real / Integer / Bool value, or of a String holding a number.
    std::optional<double> asNumber() const;
    // Convenience for a dict: the number under `key`, or `def`.
    double numberOr(const std::string& key, double def) const;
    // The string under `key`, or "".
    std::string stringOr(const std::string& key, const std::string& def = "") const;
};

// Parses the text of a plist file; nullopt (with a log line naming `nameForLog`) when
// it is not well-formed XML or has no top-level <dict>.
std::optional<PlistValue> parsePlist(const std::string& text, const std::string& nameForLog);

// Finds `name` through the search paths, reads and parses it. A file that is not there
// or cannot be read is reported as a missing asset of `kind`; a broken one is logged by
// the parser. `path` receives the full path (empty when not found), for log lines.
std::optional<PlistValue> readPlistFile(const std::string& name, AssetKind kind, std::string& path);

// Reads every number in a string like "{{2,2},{72,72}}" in order.
std::vector<double> numbersInString(const std::string& s);

} // namespace engine
