/*
 * Reads a text .fnt description into a Label::Font that labels can share, and decodes UTF-8 text
 * one character at a time. loadBitmapFont resolves the path, returns the font already in memory if
 * a label still holds it, and otherwise parses line by line through fields and number. Page images
 * are loaded only after the whole text has been read, and then each glyph rectangle is checked
 * against its page. A failure at any step gives nullptr, and only a finished font enters the
 * cache.
 */
#include "platform/assets/asset_check.h"
#include "platform/assets/file_utils.h"
#include "platform/assets/texture_cache.h"
#include "platform/base/log.h"
#include "platform/nodes/label_font.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace engine {

namespace {

// The key=value pairs of one .fnt line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line, std::string& tag) {
    // The first word becomes the tag and the rest become pairs. For example, page id=0 file="a
    // b.png" gives the tag page, id 0 and file a b.png, since quotes keep the space inside the
    // value.
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipSpace();
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        ++i;
    }
    tag = line.substr(start, i - start);
    while (i < line.size()) {
        skipSpace();
        start = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ') {
            ++i;
        }
        std::string key = line.substr(start, i - start);
        // A word with no equals sign is dropped. The index already stands past it, so the loop
        // still moves on.
        if (i >= line.size() || line[i] != '=') {
            continue;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                close = line.size();
            }
            value = line.substr(i + 1, close - i - 1);
            // With no closing quote this lands one past the end of the line, which is why the
            // loops test the index with less-than.
            i = close + 1;
        } else {
            start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            value = line.substr(start, i - start);
        }
        out[key] = value;
    }
    return out;
}

bool number(const std::map<std::string, std::string>& f, const char* key, long& out) {
    auto it = f.find(key);
    if (it == f.end() || it->second.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtol(it->second.c_str(), &end, 10);
    // The number must fill the whole value: "12" passes and "12px" does not. The output is written
    // in both cases, so callers that need the number must test the result.
    return *end == '\0';
}

std::shared_ptr<Label::Font> failed(const std::string& path, const std::string& why) {
    log("bitmap font '" + path + "': " + why);
    return nullptr;
}

} // namespace

std::shared_ptr<Label::Font> loadBitmapFont(const std::string& fntFile) {
    // Weak pointers let a font go when its last user drops it; the path then stays as an expired
    // entry until the next load replaces it.
    static std::map<std::string, std::weak_ptr<Label::Font>> loaded;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(fntFile);
    if (path.empty()) {
        return nullptr;
    }
    if (auto it = loaded.find(path); it != loaded.end()) {
        if (auto font = it->second.lock()) {
            return font;
        }
    }
    auto text = fu->getStringFromFile(path);
    if (!text) {
        return failed(path, "cannot be read");
    }
    auto font = std::make_shared<Label::Font>();
    std::map<long, std::string> pageFiles;
    bool haveCommon = false;
    std::istringstream in(*text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string tag;
        auto f = fields(line, tag);
        const std::string where = "line " + std::to_string(lineNo);
        if (tag == "common") {
            long lh = 0, base = 0;
            if (!number(f, "lineHeight", lh) || lh <= 0) {
                return failed(path, where + ": common has no positive lineHeight");
            }
            // The result is ignored because base is optional: when it is absent the value stays 0.
            number(f, "base", base);
            font->lineHeight = float(lh);
            font->base = float(base);
            haveCommon = true;
        } else if (tag == "page") {
            long id = 0;
            if (!number(f, "id", id) || f["file"].empty()) {
                return failed(path, where + ": page needs id and file");
            }
            pageFiles[id] = f["file"];
        } else if (tag == "char") {
            // Only page has a default, because it is the one optional field. The others are set by
            // the checks below or the function returns before they are used.
            long id, x, y, w, h, xo, yo, adv, page = 0;
            if (!number(f, "id", id) || !number(f, "x", x) || !number(f, "y", y) ||
                !number(f, "width", w) || !number(f, "height", h) || !number(f, "xoffset", xo) ||
                !number(f, "yoffset", yo) || !number(f, "xadvance", adv) || w < 0 || h < 0) {
                return failed(path, where + ": malformed char line");
            }
            number(f, "page", page);
            // The page number is not checked here, since page lines may still follow. A repeated
            // id replaces the earlier glyph.
            font->glyphs[std::uint32_t(id)] =
                Label::Glyph{Rect(float(x), float(y), float(w), float(h)),
                             Vec2(float(xo), float(yo)), float(adv), int(page)};
        } else if (tag == "kerning") {
            long first, second, amount;
            if (!number(f, "first", first) || !number(f, "second", second) ||
                !number(f, "amount", amount)) {
                return failed(path, where + ": malformed kerning line");
            }
            font->kerning[{std::uint32_t(first), std::uint32_t(second)}] = float(amount);
        }
    }
    if (!haveCommon) {
        return failed(path, "no common line");
    }
    if (pageFiles.empty()) {
        return failed(path, "no page line");
    }
    const auto dir = std::filesystem::path(path).parent_path();
    // The map yields ids in ascending order, so each id must equal the number of pages loaded so
    // far, and a glyph's page can index the vector directly. Ids 0 and 2 fail at the second page,
    // where the size is 1.
    for (const auto& [id, file] : pageFiles) {
        if (id != long(font->pages.size())) {
            return failed(path, "pages are not numbered 0, 1, ...");
        }
        Texture2D* page = TextureCache::getInstance()->addImage((dir / file).string());
        if (!page) {
            return failed(path, "page image '" + file + "' cannot be loaded");
        }
        font->pages.emplace_back(page);
    }
    for (const auto& [id, g] : font->glyphs) {
        const Texture2D* page =
            g.page >= 0 && g.page < int(font->pages.size()) ? font->pages[g.page].get() : nullptr;
        // A rectangle may touch the edge: x 240 with width 16 ends at 256 and fits a page 256
        // pixels wide.
        if (!page || g.rect.maxX() > float(page->getPixelsWide()) ||
            g.rect.maxY() > float(page->getPixelsHigh()) || g.rect.minX() < 0 ||
            g.rect.minY() < 0) {
            return failed(path, "char " + std::to_string(id) + " lies outside its page");
        }
    }
    loaded[path] = font;
    return font;
}

// The index must be inside the string on entry. It moves at least one byte forward on each call,
// so a caller's loop over the text ends even on malformed input.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xe  ? 2
                : (c >> 3) == 0x1e ? 3
                                   : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    // A bad lead byte or a sequence cut off by the end of the text yields U+FFFD and skips one
    // byte, so decoding resumes at the next one.
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return 0xfffd;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9 one byte follows, the mask is 1f and
    // leaves 3, and adding the six low bits of A9 gives E9.
    std::uint32_t cp = c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + std::size_t(k));
        if ((cc >> 6) != 0x2) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

} // namespace engine
