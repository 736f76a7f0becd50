/*
 * Keeps one process-wide record of assets that failed to resolve. A report passes the duplicate
 * check first, then is stored, logged and, in strict mode, handed to the hook.
 */
#include "platform/assets/asset_check.h"

#include "platform/base/log.h"

#include <set>
#include <utility>

namespace engine {

namespace {

struct MissingRegistry {
    // Keyed by kind and name together: the same name missing as an image and as a frame makes two
    // entries.
    std::set<std::pair<AssetKind, std::string>> seen;
    // Log lines in the order they were first reported, which the sorted set cannot give.
    std::vector<std::string> entries;
    bool strict = false;
    std::function<void(const std::string&)> hook;
};

MissingRegistry& registry() {
    static MissingRegistry r;
    return r;
}

const char* kindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Image:
        return "image";
    case AssetKind::Frame:
        return "frame";
    case AssetKind::Animation:
        return "animation";
    case AssetKind::Font:
        return "font";
    case AssetKind::Particle:
        return "particle";
    case AssetKind::Sound:
        return "sound";
    case AssetKind::Level:
        return "level";
    case AssetKind::Other:
        break;
    }
    return "asset";
}

} // namespace

void reportMissingAsset(AssetKind kind, const std::string& name) {
    MissingRegistry& r = registry();
    if (!r.seen.insert({kind, name}).second) {
        return; // each name is logged once, however often the game asks for it
    }
    std::string line = std::string("missing ") + kindName(kind) + " '" + name + "'";
    r.entries.push_back(line);
    log(line);
    if (r.strict && r.hook) {
        r.hook(line);
    }
}

const std::vector<std::string>& missingAssets() {
    return registry().entries;
}

void clearMissingAssets() {
    // Both go together, so a cleared name can be reported again; strict mode and the hook stay as
    // set.
    registry().seen.clear();
    registry().entries.clear();
}

void setStrictAssets(bool strict) {
    // Turning this on replays nothing: names already seen do not reach the hook unless cleared
    // first.
    registry().strict = strict;
}

bool isStrictAssets() {
    return registry().strict;
}

void setStrictAssetHook(std::function<void(const std::string&)> hook) {
    registry().hook = std::move(hook);
}

bool wasReportedMissing(AssetKind kind, const std::string& name) {
    return registry().seen.count({kind, name}) != 0;
}

} // namespace engine
