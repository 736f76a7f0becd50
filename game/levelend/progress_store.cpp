// Progress encoding, loading and the updates at the end of a level.
#include "game/levelend/progress_store.h"

#include "platform/base/log.h"
#include "platform/store/key_value_store.h"

#include <cctype>
#include <climits>
#include <cstddef>

namespace isles {

// Keeps the player's progress and sound settings in the key-value store, turning integer lists
// into comma-separated text and back. Loading parses each list into its array, one entry per
// level, and then brings star counts, the unlocked level and volumes into range, so callers get
// usable values from a damaged store. A win updates the progress in memory first, then writes both
// lists whole and flushes. Progress therefore has to be loaded before a win is recorded, or the
// lists written would lose earlier results.
std::string storedListText(const int* values, int count) {
    std::string text;
    if (values == nullptr) {
        return text;
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text;
}

namespace {

// One piece read the forgiving way: leading blanks, optional sign, digits up to the
// first other character. `fits` is false when the number is too big for an int.
int readPiece(const std::string& text, std::size_t begin, std::size_t end, bool& fits) {
    // Parsing stops at the first character that is not a digit, so "12x" gives 12, while "x" and
    // an empty piece give 0 with fits still true.
    fits = true;
    std::size_t i = begin;
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < end && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // The limit is one above INT_MAX so that the digits of INT_MIN get through before the sign
        // is applied. Leaving here also keeps a long run of digits from overflowing the long long.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            fits = false;
            return 0;
        }
    }
    value = negative ? -value : value;
    // Settles the one value the loop lets through: 2147483648 is rejected, -2147483648 is kept.
    if (value > INT_MAX || value < INT_MIN) {
        fits = false;
        return 0;
    }
    return static_cast<int>(value);
}

bool validLevel(int level) {
    return level >= 1 && level <= kLevelCount;
}

} // namespace

void parseProgressList(const std::string& text, ProgressArray& out, const char* what) {
    std::size_t index = 0;
    std::size_t begin = 0;
    bool overflowLogged = false;
    if (text.empty()) {
        return; // no pieces at all
    }
    for (;;) {
        std::size_t end = text.find(',', begin);
        const bool last = end == std::string::npos;
        if (last) {
            // The last piece runs to the end of the text. In "3,,2" the empty middle piece still
            // takes index 1 as 0, but in "3," nothing follows the comma and the loop ends.
            end = text.size();
            if (begin == end) {
                break; // nothing after the final comma: no piece
            }
        }
        // Tested after the final-comma case, so a full list that ends in a comma is not reported
        // as too long.
        if (index >= out.size()) {
            engine::logf("Progress: %s has more than %zu values; the rest is ignored", what,
                         out.size());
            return;
        }
        bool fits = true;
        const int value = readPiece(text, begin, end, fits);
        // One message per list: later values that do not fit become 0 silently.
        if (!fits && !overflowLogged) {
            engine::logf("Progress: %s value %zu is out of range; read as 0", what, index + 1);
            overflowLogged = true;
        }
        out[index++] = value;
        if (last) {
            break;
        }
        begin = end + 1;
    }
}

void loadStarsAndScores(PlayerProgress& progress) {
    // The parser leaves entries without a piece alone, so a stored list shorter than the array
    // would otherwise keep values from before the load.
    progress.stars.fill(0);
    progress.bestScores.fill(0);
    const engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    parseProgressList(store->getStringForKey(kStarValuesKey, ""), progress.stars, kStarValuesKey);
    parseProgressList(store->getStringForKey(kBestScoresKey, ""), progress.bestScores,
                      kBestScoresKey);
    bool badStars = false;
    for (int& stars : progress.stars) {
        if (stars < 0 || stars > kMaxStars) {
            stars = 0;
            badStars = true;
        }
    }
    // Best scores keep their sign: the list stores negative values with a minus sign,
    // and a score is only ever compared, never used as an index.
    if (badStars) {
        engine::log("Progress: StarValues holds star counts outside 0..3; those read as 0");
    }
}

void loadProgress(PlayerProgress& progress) {
    loadStarsAndScores(progress);
    progress.unlockedLevel = loadUnlockLevel();
}

int loadUnlockLevel() {
    const int stored = engine::KeyValueStore::getInstance()->getIntegerForKey(kUnlockValueKey, 1);
    if (stored < 1 || stored > kLevelCount) {
        // Goes to the nearer bound: 0 becomes 1, 500 becomes kLevelCount.
        const int safe = stored < 1 ? 1 : kLevelCount;
        engine::logf("Progress: unlockValue %d is outside 1..%d; using %d", stored, kLevelCount,
                     safe);
        return safe;
    }
    return stored;
}

namespace {

int loadVolume(const char* key) {
    // A missing key reads as full volume, which passes the range test without a message.
    const int stored = engine::KeyValueStore::getInstance()->getIntegerForKey(key, kFullVolume);
    if (stored < 0 || stored > kFullVolume) {
        const int safe = stored < 0 ? 0 : kFullVolume;
        engine::logf("Settings: %s %d is outside 0..%d; using %d", key, stored, kFullVolume, safe);
        return safe;
    }
    return stored;
}

} // namespace

void loadSettings(PlayerSettings& settings) {
    settings.soundOn = engine::KeyValueStore::getInstance()->getIntegerForKey(kSoundOnKey, 1) != 0;
    settings.musicVolume = loadVolume(kMusicVolumeKey);
    settings.effectsVolume = loadVolume(kEffectsVolumeKey);
}

void saveSettings(const PlayerSettings& settings) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setIntegerForKey(kSoundOnKey, settings.soundOn ? 1 : 0);
    store->setIntegerForKey(kMusicVolumeKey, settings.musicVolume);
    store->setIntegerForKey(kEffectsVolumeKey, settings.effectsVolume);
    store->flush();
}

void recordWin(PlayerProgress& progress, int level, int score) {
    if (!validLevel(level)) {
        engine::logf("Progress: win of level %d not recorded (no such level)", level);
        return;
    }
    const auto index = static_cast<std::size_t>(level - 1);
    // Replaying an older level leaves the unlocked level alone: with 5 unlocked, winning 3 changes
    // nothing here and winning 5 makes it 6.
    if (level == progress.unlockedLevel) {
        progress.unlockedLevel = level + 1;
    }
    if (score > progress.bestScores[index]) {
        progress.bestScores[index] = score;
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The stars go out as progress holds them; nothing here works them out from the score.
    store->setStringForKey(kStarValuesKey, storedListText(progress.stars.data(), kLevelCount));
    store->setStringForKey(kBestScoresKey, storedListText(progress.bestScores.data(), kLevelCount));
    // The last level unlocks nothing: the stored value stays at 192.
    if (store->getIntegerForKey(kUnlockValueKey, 0) <= level && level != kLevelCount) {
        store->setIntegerForKey(kUnlockValueKey, progress.unlockedLevel);
    }
    store->flush();
}

void recordFail(PlayerProgress& progress, int level) {
    // The range test comes first because the level becomes an array index. The zero stays in
    // memory until a later recordWin writes the list.
    if (validLevel(level) && level == progress.unlockedLevel) {
        progress.stars[static_cast<std::size_t>(level - 1)] = 0;
    }
}

} // namespace isles
