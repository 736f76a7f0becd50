// The generator's building blocks against the faults that would show in the game: the
// atlas packer overlapping or overflowing, board-frame pieces painting over cells,
// piece colours that differ only in colour, stones and ice that do not change with
// their count, banners without words, broken sound containers and music loops that
// click, and a score font page that loses glyphs.
#include "tools/assetgen/atlas.h"
#include "tools/assetgen/bitmap_font.h"
#include "tools/assetgen/board_frame.h"
#include "tools/assetgen/fonts.h"
#include "tools/assetgen/piece_art.h"
#include "tools/assetgen/plist_writer.h"
#include "tools/assetgen/sound.h"
#include "tools/assetgen/ui_art.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {
namespace {

// Opens the fonts once before the first test of the suite and closes them after the last, so the
// piece, stone, banner and score font tests share one open set and must not close it themselves.
// The ice and board-frame tests are plain tests and draw without this set-up.
class FontsOpen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(openFonts()); }
    static void TearDownTestSuite() { closeFonts(); }
};

// Average coverage from 0 (fully clear) to 1 (fully opaque). A 10 by 10 canvas with 50 opaque
// pixels sums to 12750, and 12750 / 25500 gives 0.5. The canvas must have at least one pixel.
double meanAlpha(const Canvas& c) {
    double sum = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            sum += c.alphaAt(x, y);
        }
    }
    return sum / (255.0 * c.width() * c.height());
}

// Share of pixels whose coverage (alpha above half) differs between two pictures.
double maskDifference(const Canvas& a, const Canvas& b) {
    // The loops run over the size of the first picture, so the second must be at least as large;
    // the callers pass pictures from the same drawing function.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differ += (a.alphaAt(x, y) > 127) != (b.alphaAt(x, y) > 127);
        }
    }
    // The cast comes before the division: as integers, any share below one would come out as 0.
    return double(differ) / (a.width() * a.height());
}

// Compares whole pixel values, so a change of colour or of detail inside an unchanged outline
// counts here, while maskDifference sees only coverage.
int differingPixels(const Canvas& a, const Canvas& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return n;
}

TEST(AtlasPacker, PlacesEveryRectangleInsideWithoutOverlap) {
    struct Case {
        const char* what;
        std::vector<PackSize> sizes;
    };
    const std::vector<Case> cases = {
        {"one", {{72, 72}}},
        {"same size", std::vector<PackSize>(40, PackSize{72, 72})},
        {"mixed", {{768, 300}, {72, 72}, {10, 400}, {130, 130}, {1, 1}, {400, 400}, {64, 64}}},
        {"a full-width strip", {{2044, 20}, {30, 30}}},
    };
    for (const Case& c : cases) {
        const auto packed = packRects(c.sizes);
        ASSERT_TRUE(packed) << c.what;
        // Clearing the lowest set bit leaves zero only for a power of two: 2048 & 2047 is 0, but
        // 1536 & 1535 is 1024. The height has the looser rule of being a multiple of four.
        EXPECT_EQ(packed->width & (packed->width - 1), 0) << c.what;
        EXPECT_EQ(packed->height % 4, 0) << c.what;
        // Placement i belongs to size i, in the order given to the packer. The counts must agree
        // before the loop indexes both lists together.
        ASSERT_EQ(packed->placements.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const PackPlacement& p = packed->placements[i];
            EXPECT_GE(p.x, 0) << c.what;
            EXPECT_GE(p.y, 0) << c.what;
            EXPECT_LE(p.x + c.sizes[i].width, packed->width) << c.what << " #" << i;
            EXPECT_LE(p.y + c.sizes[i].height, packed->height) << c.what << " #" << i;
            // Looking only at earlier rectangles tests each pair once: 40 equal squares make 780
            // pairs.
            for (std::size_t j = 0; j < i; ++j) {
                const PackPlacement& q = packed->placements[j];
                // Frames keep the padding between them, so sampling never bleeds.
                const bool apart = p.x + c.sizes[i].width + kAtlasPadding <= q.x ||
                                   q.x + c.sizes[j].width + kAtlasPadding <= p.x ||
                                   p.y + c.sizes[i].height + kAtlasPadding <= q.y ||
                                   q.y + c.sizes[j].height + kAtlasPadding <= p.y;
                // A padded gap on one axis is enough. A frame 72 wide at x = 0 lets a neighbour in
                // the same row start at 72 plus the padding, while one far enough below may share
                // its x.
                EXPECT_TRUE(apart) << c.what << " #" << i << " and #" << j;
            }
        }
    }
}

// An empty result is the refusal. The first list fails on a single side; in the second, a page
// narrower than 3000 takes one square per row, so five of them would need a height of 7500.
TEST(AtlasPacker, RefusesWhatCannotFit) {
    EXPECT_FALSE(packRects({{3000, 10}}));
    EXPECT_FALSE(packRects(std::vector<PackSize>(5, PackSize{1500, 1500})));
}

// The code is a mask of the quadrants that belong to cells. Codes 0 and 15 are left out: with all
// four quadrants alike there is no edge between cell and surroundings to draw.
TEST(BoardFrame, PiecesLeaveTheirCellsClearAndBorderTheOthers) {
    // Quadrant centres: bit 1 above-left, 2 above-right, 4 below-left, 8 below-right.
    constexpr int q = kCellSize / 4;
    // Indexed by bit number, with y growing downwards. Code 5 (1 + 4) therefore has its above-left
    // and below-left centres checked.
    const int centres[4][2] = {{q, q}, {3 * q, q}, {q, 3 * q}, {3 * q, 3 * q}};
    for (int code = 1; code <= 14; ++code) {
        const Canvas c = framePieceCanvas(code);
        for (int bit = 0; bit < 4; ++bit) {
            if (code & (1 << bit)) {
                EXPECT_EQ(c.alphaAt(centres[bit][0], centres[bit][1]), 0)
                    << "code " << code << " paints over cell bit " << bit;
            }
        }
        // Without this an entirely empty canvas would pass, since it leaves every cell clear.
        EXPECT_GT(meanAlpha(c), 0.02) << "code " << code << " draws no border";
    }
    // The checker square under the board's hole must be fully opaque: it is also the
    // clipping stencil.
    const Canvas tile = tileCanvas(false);
    EXPECT_EQ(tile.alphaAt(0, 0), 255);
    EXPECT_EQ(tile.alphaAt(kCellSize / 2, kCellSize / 2), 255);
}

TEST_F(FontsOpen, FivePieceColoursAreFiveDifferentShapes) {
    std::vector<Canvas> pieces;
    for (int c = 1; c <= 5; ++c) {
        pieces.push_back(pieceCanvas(c));
    }
    for (int a = 0; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b) {
            // Only the outline is compared, so two pieces of one shape in different colours score
            // 0 and fail.
            EXPECT_GT(maskDifference(pieces[a], pieces[b]), 0.04)
                << "simple" << a + 1 << " and simple" << b + 1 << " have the same outline";
        }
    }
}

// Whole pixels are compared, as a change drawn inside the stone's outline would not alter its
// coverage. The 29 counts make 406 pairs.
TEST_F(FontsOpen, EveryStoneCountLooksDifferent) {
    std::vector<Canvas> stones;
    for (int hits = 1; hits <= 29; ++hits) {
        stones.push_back(stoneCanvas(hits));
    }
    for (std::size_t a = 0; a < stones.size(); ++a) {
        for (std::size_t b = a + 1; b < stones.size(); ++b) {
            EXPECT_GT(differingPixels(stones[a], stones[b]), 20)
                << "stone_" << a + 1 << " and stone_" << b + 1;
        }
    }
}

// Each code must add more than 0.02 to the mean alpha of the one before. As the start value is 0,
// code 2 must itself cover more than 0.02, and code 5 ends above 0.08.
TEST(IceArt, EachLayerUnderThePieceIsThicker) {
    double previous = 0;
    for (int code = 2; code <= 5; ++code) {
        const double cover = meanAlpha(iceUnderCanvas(code));
        EXPECT_GT(cover, previous + 0.02) << "ice_" << code;
        previous = cover;
    }
    // Frozen, chained and the deeper layers over the piece are all different pictures.
    for (int a = -1; a >= -5; --a) {
        for (int b = a - 1; b >= -5; --b) {
            EXPECT_GT(differingPixels(iceOverCanvas(a), iceOverCanvas(b)), 100)
                << "ice" << a << " and ice" << b;
        }
    }
}

TEST_F(FontsOpen, BannersCarryTheirWords) {
    // A banner whose text failed to draw is only its glow: far fewer opaque pixels.
    const Canvas blank = bannerCanvas("", 420, 1);
    for (const char* words : {"Good!", "Perfect!", "Whoops!", "No more matches"}) {
        const Canvas b = bannerCanvas(words, 620, 1);
        // The two canvases are made with different widths, so each is walked over its own size and
        // the counts are compared as pixel numbers, not as shares.
        int opaque = 0, blankOpaque = 0;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                opaque += b.alphaAt(x, y) > 240;
            }
        }
        for (int y = 0; y < blank.height(); ++y) {
            for (int x = 0; x < blank.width(); ++x) {
                blankOpaque += blank.alphaAt(x, y) > 240;
            }
        }
        EXPECT_GT(opaque, blankOpaque + 2000) << words;
    }
}

TEST_F(FontsOpen, ScoreFontDescribesEveryDigitInsideItsPage) {
    const BitmapFont font = makeScoreFont("score.png");
    ASSERT_FALSE(font.fnt.empty());
    std::istringstream in(font.fnt);
    std::string line;
    // Keyed by character code, then by field name: a line starting "char id=48" is stored under
    // 48, the digit 0.
    std::map<int, std::map<std::string, int>> chars;
    int scaleW = 0, scaleH = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag, kv;
        words >> tag;
        std::map<std::string, int> fields;
        while (words >> kv) {
            const auto eq = kv.find('=');
            // Quoted values are text and are skipped; the pieces of a quoted value with spaces are
            // dropped as well when they hold no equals sign. Of a list such as 1,1 only the first
            // number is kept.
            if (eq != std::string::npos && kv[eq + 1] != '"') {
                fields[kv.substr(0, eq)] = std::atoi(kv.c_str() + eq + 1);
            }
        }
        if (tag == "common") {
            scaleW = fields["scaleW"];
            scaleH = fields["scaleH"];
        } else if (tag == "char") {
            chars[fields["id"]] = fields;
        }
    }
    EXPECT_EQ(scaleW, font.page.width());
    EXPECT_EQ(scaleH, font.page.height());
    for (char ch : std::string("0123456789+-,.")) {
        // Must come before the lookup below, which would otherwise add an empty entry for a lost
        // glyph.
        ASSERT_TRUE(chars.count(ch)) << ch;
        auto& f = chars[ch];
        EXPECT_GT(f["width"], 10) << ch;
        EXPECT_LE(f["x"] + f["width"], scaleW) << ch;
        EXPECT_LE(f["y"] + f["height"], scaleH) << ch;
        EXPECT_GT(f["xadvance"], 10) << ch;
        // The glyph's rectangle actually holds ink.
        int ink = 0;
        for (int y = f["y"]; y < f["y"] + f["height"]; ++y) {
            for (int x = f["x"]; x < f["x"] + f["width"]; ++x) {
                ink += font.page.alphaAt(x, y) > 200;
            }
        }
        EXPECT_GT(ink, 50) << ch;
    }
}

// Reads four bytes, lowest first: 2c 01 00 00 gives 300. The top byte is widened to unsigned
// before the shift so that it cannot run into the sign bit of an int. The caller must make sure
// that at + 3 lies inside the data.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

TEST(SoundEncoding, WavHeaderDescribesItsSamples) {
    const Samples s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f};
    const auto wav = encodeWav(s);
    // A 44-byte header and two bytes per sample: five samples make 54 bytes, so the RIFF size at
    // offset 4 is 46 and the data size at offset 40 is 10.
    ASSERT_EQ(wav.size(), 44 + 2 * s.size());
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(le32(wav, 24), std::uint32_t(kSampleRate));
    EXPECT_EQ(le32(wav, 40), 2 * s.size());
    const auto sample = [&](std::size_t i) {
        // The cast to 16 bits restores the sign: bytes 01 80 join to 0x8001, which reads as
        // -32767.
        return std::int16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8);
    };
    EXPECT_EQ(sample(0), 0);
    // Half of 32767 is 16383.5, so this value also pins rounding rather than cutting off.
    EXPECT_EQ(sample(1), 16384);
    EXPECT_EQ(sample(3), 32767);
    // The scale is the same on both sides of zero, so full negative swing stops at -32767, not
    // -32768.
    EXPECT_EQ(sample(4), -32767);
}

TEST(SoundEncoding, Mp3IsAChainOfLayerThreeFramesCoveringTheSound) {
    const Samples s = renderEffect(Effect::Match);
    const auto mp3 = encodeMp3(s);
    ASSERT_GT(mp3.size(), 4u);
    std::size_t at = 0, frames = 0;
    while (at + 4 <= mp3.size()) {
        // Each frame's length is worked out from its own header, so the walk stops at the first
        // bad one; going on would read headers at meaningless offsets.
        ASSERT_EQ(mp3[at], 0xff) << "lost sync at byte " << at;
        // The masked-out lowest bit only tells whether a checksum follows the header, so both 0xfa
        // and 0xfb are accepted.
        ASSERT_EQ(mp3[at + 1] & 0xfe, 0xfa) << "not MPEG-1 Layer III at byte " << at;
        const int bitrateIndex = mp3[at + 2] >> 4;
        const int padding = (mp3[at + 2] >> 1) & 1;
        constexpr int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
        // Index 0 gives no bit rate and would make a step of zero bytes, looping for ever; 15 is
        // invalid and lies past the end of the table.
        ASSERT_GT(bitrateIndex, 0);
        ASSERT_LT(bitrateIndex, 15);
        // A frame holds 1152 samples, hence 144 bytes per bit-per-second over the sample rate,
        // times 1000 for kbit. At 44100 Hz, 128 kbit/s gives 417 bytes, or 418 with padding.
        at += std::size_t(144000 * kRates[bitrateIndex] / kSampleRate + padding);
        ++frames;
    }
    EXPECT_EQ(at, mp3.size()) << "trailing bytes after the last frame";
    EXPECT_GE(frames * 1152, s.size());
}

TEST(SoundEncoding, OggIsAVorbisStream) {
    const auto ogg = encodeOgg(renderEffect(Effect::NoMatch));
    ASSERT_GT(ogg.size(), 100u);
    // The first page has a 27-byte header and one segment length, then the packet type byte at 28,
    // which puts the codec name at 29.
    EXPECT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS");
    EXPECT_EQ(std::string(ogg.begin() + 29, ogg.begin() + 35), "vorbis");
    // The last page carries the end-of-stream flag.
    std::size_t last = 0;
    for (std::size_t i = 0; i + 4 < ogg.size(); ++i) {
        if (ogg[i] == 'O' && ogg[i + 1] == 'g' && ogg[i + 2] == 'g' && ogg[i + 3] == 'S') {
            last = i;
        }
    }
    // Byte 5 of a page header holds its flags; 0x04 marks the end of the stream.
    EXPECT_TRUE(ogg[last + 5] & 0x04);
}

// Reads an Ogg Vorbis file from memory back into mono samples.
struct MemoryFile {
    // Not owned: the bytes must outlive the decoding.
    const std::vector<unsigned char>* bytes;
    std::size_t at = 0;
};

// Keeps the first channel only. If the stream cannot be opened the result is empty and channels
// and rate stay untouched, so the caller sets them beforehand.
Samples decodeOgg(const std::vector<unsigned char>& ogg, int* channels, long* rate) {
    MemoryFile file{&ogg};
    // The seek, tell and close entries stay null, so vorbisfile reads the data straight through
    // from the start as a stream that cannot seek.
    ov_callbacks io{};
    io.read_func = [](void* out, size_t size, size_t count, void* src) -> size_t {
        auto* f = static_cast<MemoryFile*>(src);
        // Never copies past the end; once everything is read this is 0, which the decoder takes as
        // the end of the file.
        const std::size_t n = std::min(size * count, f->bytes->size() - f->at);
        std::memcpy(out, f->bytes->data() + f->at, n);
        f->at += n;
        return size == 0 ? 0 : n / size;
    };
    OggVorbis_File vf;
    Samples out;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, io) != 0) {
        return out;
    }
    *channels = ov_info(&vf, -1)->channels;
    *rate = ov_info(&vf, -1)->rate;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 1024, &section);
        // Zero is the end and a negative value an error. Both stop the loop, so a damaged stream
        // comes back short and fails the caller's length check.
        if (n <= 0) {
            break;
        }
        // The buffer belongs to the decoder, so its samples are copied before the next read.
        out.insert(out.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return out;
}

TEST(SoundEncoding, OggDecodesBackToTheSameSound) {
    for (Effect e : {Effect::Match5, Effect::ObjectCollect, Effect::FinalStar3}) {
        const Samples original = renderEffect(e);
        int channels = 0;
        long rate = 0;
        const Samples decoded = decodeOgg(encodeOgg(original), &channels, &rate);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(rate, kSampleRate);
        // Must stop the test on a mismatch, because the loop below indexes both sounds together.
        ASSERT_EQ(decoded.size(), original.size()) << int(e);
        // Lossy, but the waveform must follow the original closely.
        double dot = 0, a2 = 0, b2 = 0;
        for (std::size_t i = 0; i < original.size(); ++i) {
            dot += double(original[i]) * decoded[i];
            a2 += double(original[i]) * original[i];
            b2 += double(decoded[i]) * decoded[i];
        }
        // Normalised correlation: 1 for the same waveform, near 0 for unrelated ones. Overall
        // loudness drops out: a copy at half volume halves both dot and the root, and still gives
        // 1.
        EXPECT_GT(dot / std::sqrt(a2 * b2), 0.95) << int(e);
    }
}

TEST(SoundSynthesis, EffectsAreShortAndStartAndEndSilently) {
    for (Effect e :
         {Effect::NoMatch, Effect::Match, Effect::Match5, Effect::SpecialMade, Effect::BombExplode,
          Effect::IceBreak, Effect::ChainBreak, Effect::ObjectCollect, Effect::FinalStar1,
          Effect::FinalStar2, Effect::FinalStar3}) {
        const Samples s = renderEffect(e);
        EXPECT_LT(s.size(), std::size_t(kSampleRate)) << int(e) << " lasts a second or more";
        float peak = 0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f) << int(e) << " is nearly silent";
        EXPECT_LE(peak, 1.0f) << int(e) << " clips";
        // Playback starts from and returns to silence, so a first or last sample far from zero
        // would be heard as a click.
        EXPECT_LT(std::fabs(s.front()), 0.01f) << int(e);
        EXPECT_LT(std::fabs(s.back()), 0.01f) << int(e) << " ends with a click";
    }
}

TEST(SoundSynthesis, MusicLoopsWithoutAJumpAtTheSeam) {
    for (Music m : {Music::Menu, Music::Game}) {
        const Samples s = renderMusic(m);
        // Also guarantees that there are samples at all before the first and last are read.
        ASSERT_GT(s.size(), std::size_t(8 * kSampleRate)) << int(m);
        // The step across the seam is no bigger than the biggest step inside the loop.
        float biggest = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            biggest = std::max(biggest, std::fabs(s[i] - s[i - 1]));
        }
        // When the loop repeats, the last sample is followed by the first. The fixed limit below
        // still holds when the music itself has large steps that would hide a jump here.
        EXPECT_LE(std::fabs(s.front() - s.back()), biggest) << int(m);
        EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f) << int(m);
    }
}

TEST(PlistNumbers, RealsAreShortAndLocaleFree) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers come out without a decimal point, fractions with a dot and no trailing zeros,
    // and values below one keep their leading zero.
    for (const Case& c : {Case{0.5, "0.5"}, Case{12, "12"}, Case{-1.25, "-1.25"}, Case{0, "0"},
                          Case{-1, "-1"}, Case{0.05, "0.05"}}) {
        EXPECT_EQ(formatReal(c.value), c.text) << c.value;
    }
}

} // namespace
} // namespace assetgen
