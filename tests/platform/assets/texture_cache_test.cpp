/*
 * Checks the way from image files to cached textures: decoding PNG and JPEG bytes, refusing
 * damaged or oversized pictures, sharing one texture per file, dropping unused textures and
 * reporting missing assets. A TempAssets object points the engine at a temporary folder, empties
 * its caches and captures the log, so it has to exist before the first call whose file or log line
 * matters. JPEGs and PNG headers with false sizes are built in memory and handed straight to
 * decodeImage. The caches and the strict mode are shared by the whole process, so a test must undo
 * whatever TempAssets does not restore, such as the strict-mode hook.
 */
#include "tests/platform/assets/temp_assets.h"

#include "platform/base/ref.h"
#include "platform/nodes/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <jpeglib.h>
#include <zlib.h>

namespace {

using testing_support::TempAssets;

// A baseline JPEG of one colour, w x h.
std::vector<unsigned char> encodeJpeg(int w, int h, std::uint8_t r, std::uint8_t g,
                                      std::uint8_t b) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be set before jpeg_create_compress, which already reports its
    // errors through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer of size 0 makes jpeg_mem_dest allocate one and enlarge it as needed; the
    // caller then owns it and must free it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so the colour space has to be set before this
    // call. The quality comes after it, or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Every row of a one-colour picture is the same, so a single row buffer serves all scanlines.
    std::vector<unsigned char> row(std::size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[std::size_t(x) * 3] = r;
        row[std::size_t(x) * 3 + 1] = g;
        row[std::size_t(x) * 3 + 2] = b;
    }
    // libjpeg advances next_scanline itself with each row written, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The pointer and the size are final only after jpeg_finish_compress. Destroying the
    // compressor leaves the buffer alone, so it is copied here and then freed.
    std::vector<unsigned char> bytes(out, out + size);
    std::free(out);
    return bytes;
}

TEST(ImageDecodingTest, PngPixelsArePremultipliedOnLoad) {
    TempAssets assets;
    assets.png("half.png", 2, 2, 200, 100, 50, 128);
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile("half.png");
    ASSERT_TRUE(bytes.has_value());
    auto image = engine::decodeImage(*bytes, "half.png");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    ASSERT_EQ(image->rgba.size(), 16u);
    // Colour times alpha over 255, rounded to nearest by the added 127: 200 gives 25727 / 255 =
    // 100, 100 gives 50 and 50 gives 25. Alpha itself stays 128.
    EXPECT_EQ(int(image->rgba[0]), (200 * 128 + 127) / 255);
    EXPECT_EQ(int(image->rgba[1]), (100 * 128 + 127) / 255);
    EXPECT_EQ(int(image->rgba[2]), (50 * 128 + 127) / 255);
    EXPECT_EQ(int(image->rgba[3]), 128);
}

TEST(ImageDecodingTest, JpegDecodesOpaqueAndACutOffFileIsRefused) {
    const auto jpeg = encodeJpeg(16, 8, 250, 10, 10);
    auto image = engine::decodeImage(jpeg, "red.jpg");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    // JPEG is lossy, so colours are compared with a small tolerance. It stores no alpha, so the
    // decoder has to fill in exactly 255, checked in the first and the last pixel.
    EXPECT_NEAR(int(image->rgba[0]), 250, 3);
    EXPECT_NEAR(int(image->rgba[1]), 10, 3);
    EXPECT_EQ(int(image->rgba[3]), 255);
    EXPECT_EQ(int(image->rgba.back()), 255);

    TempAssets assets; // captures the log
    // The first half still begins like a JPEG, so it is recognised as one and fails while being
    // read. The GIF bytes fail earlier, as no known format, and the two log lines tell these cases
    // apart.
    const std::vector<unsigned char> cut(jpeg.begin(),
                                         jpeg.begin() + std::ptrdiff_t(jpeg.size() / 2));
    EXPECT_FALSE(engine::decodeImage(cut, "cut.jpg").has_value());
    EXPECT_FALSE(engine::decodeImage({'G', 'I', 'F', '8'}, "odd.gif").has_value());
    EXPECT_EQ(assets.linesWith("image 'cut.jpg': unreadable JPEG"), 1);
    EXPECT_EQ(assets.linesWith("image 'odd.gif': neither PNG nor JPEG"), 1);
}

// The baseline frame header that carries a JPEG's size.
constexpr std::array<unsigned char, 2> kFrameMarker{0xff, 0xc0};

// One PNG chunk: length, type, data and CRC.
void appendChunk(std::vector<unsigned char>& png, const char* type,
                 const std::vector<unsigned char>& data) {
    // PNG numbers are big-endian, highest byte first: 4097 is written as 00 00 10 01.
    auto put32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<unsigned char>(v >> shift));
        }
    };
    // Type and data are joined because the CRC covers both, while the length written in front
    // counts the data only.
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    put32(static_cast<std::uint32_t>(data.size()));
    png.insert(png.end(), body.begin(), body.end());
    put32(static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG whose header claims `side` x `side` pixels, with no pixel data behind it.
std::vector<unsigned char> pngHeaderOnly(std::uint32_t side) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    // The same side is written twice, once as the width and once as the height.
    for (int pass = 0; pass < 2; ++pass) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<unsigned char>(side >> shift));
        }
    }
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, no interlace
    // The chunks are well formed with correct CRCs, so a decoder cannot turn the file down for a
    // checksum before it looks at the size.
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", {});
    appendChunk(png, "IEND", {});
    return png;
}

// The fuzzer's find: a few bytes claiming a huge picture had a gigabyte cleared for it
// before the missing pixel data failed the decode.
TEST(ImageDecodingTest, AHeaderClaimingAHugePictureIsRefusedBeforeAnythingIsAllocated) {
    TempAssets assets; // captures the log
    EXPECT_FALSE(engine::decodeImage(pngHeaderOnly(16384), "huge.png").has_value());
    EXPECT_FALSE(engine::decodeImage(pngHeaderOnly(4097), "just-too-big.png").has_value());
    // The "bad size" in the log shows that the size rule refused the picture, not the missing
    // pixels. At four bytes a pixel, 16384 x 16384 would need 1 GiB, while 4097 x 4097 needs only
    // about 67 MB and is refused all the same.
    EXPECT_EQ(assets.linesWith("image 'huge.png': unreadable PNG (bad size 16384x16384)"), 1);
    EXPECT_EQ(assets.linesWith("image 'just-too-big.png': unreadable PNG (bad size 4097x4097)"), 1);

    // A real JPEG whose frame header is rewritten to claim 16384 x 16384: libjpeg would
    // size its buffers from that header alone.
    std::vector<unsigned char> jpeg = encodeJpeg(16, 8, 250, 10, 10);
    const auto frame =
        std::search(jpeg.begin(), jpeg.end(), kFrameMarker.begin(), kFrameMarker.end());
    ASSERT_NE(frame, jpeg.end());
    // The marker and the length take two bytes each and the precision one, so the height starts at
    // offset 5 and the width at 7.
    const std::size_t at = std::size_t(frame - jpeg.begin()) + 5; // marker, length, precision
    for (std::size_t i = 0; i < 4; i += 2) {
        jpeg[at + i] = 0x40; // 0x4000 = 16384, height then width
        jpeg[at + i + 1] = 0x00;
    }
    EXPECT_FALSE(engine::decodeImage(jpeg, "huge.jpg").has_value());
    EXPECT_EQ(assets.linesWith("image 'huge.jpg': unreadable JPEG (bad size 16384x16384)"), 1);
}

TEST(TextureCacheTest, OneTexturePerFileHoweverItIsNamed) {
    TempAssets assets;
    // With "res" on the search path, "arrow.png" and "res/arrow.png" lead to the same file, so
    // both names must give the same texture.
    engine::FileUtils::getInstance()->addSearchPath("res");
    assets.png("res/arrow.png", 4, 4);
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* a = cache->addImage("arrow.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->addImage("res/arrow.png"), a);
    EXPECT_EQ(cache->addImage("arrow.png"), a);
    EXPECT_EQ(cache->textureCount(), 1u);
    EXPECT_EQ(a->getContentSize(), engine::Size(4, 4));
}

TEST(TextureCacheTest, ANameIsLookedUpAgainOnceTheSearchPathsChange) {
    // The cache remembers where a name was found; a new search path that shadows the
    // file must win, and the file already made is not looked for on the disk again.
    TempAssets assets;
    assets.png("base/arrow.png", 4, 4);
    assets.png("level/arrow.png", 8, 8);
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({"base"});
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* base = cache->addImage("arrow.png");
    ASSERT_NE(base, nullptr);
    // With the file gone, only the texture already made can answer the next request.
    std::filesystem::remove(assets.path("base/arrow.png"));
    EXPECT_EQ(cache->addImage("arrow.png"), base); // made already: no look at the disk

    // The different picture sizes show which file was found: 8 x 8 comes from "level", 4 x 4 from
    // "base".
    files->addSearchPath("level", true);
    engine::Texture2D* level = cache->addImage("arrow.png");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getContentSize(), engine::Size(8, 8));

    files->setSearchPaths({"base"});
    EXPECT_EQ(cache->addImage("arrow.png"), nullptr); // gone from the only path left
    EXPECT_EQ(assets.linesWith("missing image 'arrow.png'"), 1);
}

TEST(TextureCacheTest, RemovingUnusedTexturesKeepsOnlyThoseANodeHolds) {
    TempAssets assets;
    assets.png("kept.png", 2, 2);
    assets.png("dropped.png", 2, 2);
    auto* cache = engine::TextureCache::getInstance();
    // The RefPtr keeps this sprite alive when the pool is drained. The second sprite belongs to
    // the pool alone and goes with it.
    engine::RefPtr<engine::Sprite> holder = engine::Sprite::create("kept.png");
    ASSERT_TRUE(holder);
    ASSERT_NE(engine::Sprite::create("dropped.png"), nullptr);
    engine::AutoreleasePool::drain(); // the second sprite goes; its texture stays cached
    EXPECT_EQ(cache->textureCount(), 2u);

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureCount(), 1u);
    EXPECT_NE(cache->getTextureForKey("kept.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("dropped.png"), nullptr);

    // This was the last reference to the sprite, so its texture is now held by the cache alone and
    // counts as unused.
    holder.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureCount(), 0u);
}

TEST(TextureCacheTest, AMissingOrBrokenImageGivesNoSpriteAndOneLogLine) {
    TempAssets assets;
    // The file starts with a genuine PNG signature, so it is taken for a PNG and fails in the
    // decoder. It is then reported like an absent file.
    assets.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    // Repeated requests must keep returning null but add no further log line for a name already
    // reported.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::Sprite::create("absent.png"), nullptr);
        EXPECT_EQ(engine::Sprite::create("broken.png"), nullptr);
    }
    EXPECT_EQ(assets.linesWith("missing image 'absent.png'"), 1);
    EXPECT_EQ(assets.linesWith("missing image 'broken.png'"), 1);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureCount(), 0u);
}

TEST(AssetCheckTest, StrictModeHandsEachNewMissingNameToTheHookOnce) {
    TempAssets assets;
    std::vector<std::string> failures;
    engine::setStrictAssetHook([&](const std::string& line) { failures.push_back(line); });
    // A name reported before strict mode is remembered as missing but not passed to the hook.
    engine::reportMissingAsset(engine::AssetKind::Sound, "before.ogg"); // not strict yet
    engine::setStrictAssets(true);
    EXPECT_TRUE(engine::isStrictAssets());
    EXPECT_EQ(engine::Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(engine::Sprite::create("absent.png"), nullptr);
    engine::reportMissingAsset(engine::AssetKind::Frame, "absent.png"); // another kind
    // Strict mode and the hook outlive this test unless they are reset, and the hook refers to a
    // local vector.
    engine::setStrictAssets(false);
    engine::setStrictAssetHook(nullptr);
    const std::vector<std::string> expected{"missing image 'absent.png'",
                                            "missing frame 'absent.png'"};
    EXPECT_EQ(failures, expected);
    // The three are the sound, the image and the frame. The repeated image adds nothing, while the
    // same name under another kind counts separately.
    EXPECT_EQ(engine::missingAssets().size(), 3u);
}

} // namespace
