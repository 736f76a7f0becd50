// Pictures read from files are decoded on first use: the same pixels as decoding the file
// at once, a broken body behind a good header named in the log and drawn transparent,
// several pictures decoded side by side with the same result as one by one, or on
// workers while frames go on, and atlases left behind sent back to their files.
#include "tests/platform/assets/temp_assets.h"

#include "platform/nodes/sprite.h"
#include "platform/render/texture_decoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempAssets;

// Straight RGBA with every channel varying and alpha from clear to opaque, so a decode
// that loses premultiplication, rows or alpha shows.
std::vector<std::uint8_t> pattern(int w, int h) {
    // Needs more than one pixel, because the alpha ramp divides by w * h - 1. Colours wrap at 256:
    // at x = 7, y = 0 the red value 259 is stored as 3.
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 37 + y);
            p[1] = std::uint8_t(y * 53 + 7);
            p[2] = std::uint8_t((x ^ y) * 11);
            // Alpha rises with the pixel's index: in a 7 x 5 picture index 0 gives 0 and index 34
            // gives 34 * 255 / 34 = 255.
            p[3] = std::uint8_t((x + y * w) * 255 / (w * h - 1));
        }
    }
    return px;
}

// The file's bytes with the picture data scrambled and the header left whole.
std::string withBrokenBody(const std::string& file) {
    // The file must already be written under the asset root, since the result is used directly.
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile(file);
    std::string s(bytes->begin(), bytes->end());
    const std::size_t data = s.find("IDAT");
    EXPECT_NE(data, std::string::npos);
    // Starts after the four letters of the first IDAT tag and stops before the last 12 bytes,
    // which are the empty IEND chunk: length, type and CRC, four bytes each. The size in the
    // header can therefore still be read, while the compressed data no longer matches its
    // checksum.
    for (std::size_t i = data + 4; i < s.size() - 12; ++i) {
        s[i] = char(s[i] ^ 0x5a);
    }
    return s;
}

// The reference the tests compare with: it decodes the file directly, without the texture cache,
// and gives premultiplied pixels. A refused image gives an empty vector.
std::vector<std::uint8_t> decodedFile(const std::string& file) {
    auto bytes = engine::FileUtils::getInstance()->getDataFromFile(file);
    auto image = engine::decodeImage(*bytes, file);
    return image ? image->rgba : std::vector<std::uint8_t>{};
}

TEST(TextureFirstUseTest, AddingAPictureReadsItsSizeAndDecodesNothingUntilItIsRead) {
    TempAssets assets;
    assets.pngPixels("pattern.png", 7, 5, pattern(7, 5));
    engine::Texture2D* t = engine::TextureCache::getInstance()->addImage("pattern.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), engine::Size(7, 5));
    // Checked after the size was read, so this also shows that asking for the size does not start
    // a decode.
    EXPECT_FALSE(t->isDecoded());
    // The call to pixels() is the first read and does the decoding.
    EXPECT_EQ(t->pixels(), decodedFile("pattern.png"));
    EXPECT_TRUE(t->isDecoded());
}

TEST(TextureFirstUseTest, EveryWayOfReadingDecodesTheSamePixelsAsTheFile) {
    // These lambdas capture nothing, so they convert to the plain function pointer in Case. Their
    // return type is deduced without a reference, so each gives back a copy of the pixels.
    const auto viaPixels = [](engine::Texture2D* t) { return t->pixels(); };
    const auto viaAlpha = [](engine::Texture2D* t) {
        (void)t->alphaAt(0, 0); // a hit test is a first read too
        return t->pixels();
    };
    const auto viaDecoding = [](engine::Texture2D* t) {
        engine::decodeTextures({t});
        return t->pixels();
    };
    struct Case {
        const char* how;
        std::vector<std::uint8_t> (*read)(engine::Texture2D*);
    };
    for (const Case& c : {Case{"pixels", viaPixels}, Case{"alphaAt", viaAlpha},
                          Case{"decodeTextures", viaDecoding}}) {
        // A new asset root for each case empties the caches, so the texture starts undecoded each
        // time instead of being the one the previous case already read.
        TempAssets assets;
        assets.pngPixels("pattern.png", 9, 4, pattern(9, 4));
        engine::Texture2D* t = engine::TextureCache::getInstance()->addImage("pattern.png");
        ASSERT_NE(t, nullptr) << c.how;
        EXPECT_EQ(c.read(t), decodedFile("pattern.png")) << c.how;
        EXPECT_EQ(assets.lines().size(), 0u) << c.how;
    }
}

TEST(TextureFirstUseTest, AfterTheUploadHitTestsReadTheSameAlphaFromTheFilesBytes) {
    TempAssets assets;
    assets.pngPixels("pattern.png", 6, 5, pattern(6, 5));
    engine::Texture2D* t = engine::TextureCache::getInstance()->addImage("pattern.png");
    ASSERT_NE(t, nullptr);
    std::vector<int> before;
    // The ranges go one pixel past each edge of the 6 x 5 picture, so 8 x 7 = 56 answers are
    // compared, including those for points outside it.
    for (int y = -1; y <= 5; ++y) {
        for (int x = -1; x <= 6; ++x) {
            before.push_back(t->alphaAt(x, y));
        }
    }
    t->dropPixels(); // as a backend does once it holds its own copy
    // Dropped pixels do not come back through pixels(); only the alpha can still be asked for.
    EXPECT_TRUE(t->pixels().empty());
    std::size_t i = 0;
    for (int y = -1; y <= 5; ++y) {
        for (int x = -1; x <= 6; ++x) {
            EXPECT_EQ(t->alphaAt(x, y), before[i++]) << x << "," << y;
        }
    }
    EXPECT_EQ(assets.lines().size(), 0u);
}

TEST(TextureFirstUseTest, AnAlphaThatCannotBeReadAgainIsLoggedOnceAndMissesHitTests) {
    TempAssets assets; // captures the log
    int runs = 0;
    engine::Texture2D t;
    // The source fills the pixels and returns an empty string on success, or the reason when it
    // fails. This one works on its first run only, so the read after the drop has to fail.
    ASSERT_TRUE(t.initWithSource(
        2, 1,
        [&runs](std::vector<std::uint8_t>& rgba) {
            if (++runs > 1) {
                return std::string("gone");
            }
            rgba = {10, 10, 10, 40, 0, 0, 0, 0};
            return std::string();
        },
        "once.png"));
    EXPECT_EQ(t.alphaAt(0, 0), 40);
    t.dropPixels();
    EXPECT_EQ(t.alphaAt(0, 0), 0);
    EXPECT_EQ(t.alphaAt(1, 0), 0);
    // The two reads after the drop cost one run between them: the failure is remembered, not tried
    // again for each hit test.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(assets.linesWith("image 'once.png': its alpha cannot be read again (gone)"), 1);
}

TEST(TextureFirstUseTest, AnUnloadedPictureFreesTheBackendsCopyAndDecodesTheSameAgain) {
    TempAssets assets;
    assets.pngPixels("pattern.png", 5, 3, pattern(5, 3));
    engine::Texture2D* t = engine::TextureCache::getInstance()->addImage("pattern.png");
    ASSERT_NE(t, nullptr);
    const std::vector<std::uint8_t> first = t->pixels();
    int freed = 0;
    // A made-up handle stands for an upload, so unload() has something to release; the callback
    // only counts how often that happens.
    t->backendHandle = 9; // uploaded, as a backend would
    t->backendRelease = [&freed](std::uintptr_t) { ++freed; };
    t->dropPixels();
    // Unloading must call the release callback, reset the handle to 0 and clear the dropped state.
    // If that state stayed set, pixels() would keep returning nothing instead of decoding again.
    ASSERT_TRUE(t->unload());
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(t->backendHandle, 0u);
    EXPECT_FALSE(t->isDecoded());
    EXPECT_FALSE(t->hasDroppedPixels());
    EXPECT_EQ(t->pixels(), first) << "decoded again from the file";
    // Pixel (4, 2) is the last one of a 5 x 3 picture, so its alpha is the last byte of the first
    // decode.
    EXPECT_EQ(t->alphaAt(4, 2), first.back());
    EXPECT_EQ(freed, 1) << "the backend's copy was freed once";
    // True here because the reads above decoded the picture again; the next call finds nothing
    // left to let go and returns false.
    EXPECT_TRUE(t->unload());
    EXPECT_FALSE(t->unload()) << "already waiting for its next read";

    engine::Texture2D inMemory; // a label's text: nothing to read it back from
    ASSERT_TRUE(inMemory.initWithPixels(1, 1, {1, 2, 3, 4}));
    // Without a source the pixels could not be recovered, so unload() refuses and leaves them as
    // they were.
    EXPECT_FALSE(inMemory.unload());
    EXPECT_EQ(inMemory.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(TextureFirstUseTest, ADecodedPictureKeepsNoBytesAndIsReadFromItsFileAgain) {
    // No bytes are kept: what comes back after an unload is
    // what the file holds then, and a file gone by then is named once and drawn clear.
    TempAssets assets;
    assets.pngPixels("again.png", 6, 4, pattern(6, 4));
    engine::Texture2D* t = engine::TextureCache::getInstance()->addImage("again.png");
    ASSERT_NE(t, nullptr);
    t->decode();
    std::vector<std::uint8_t> other = pattern(6, 4);
    // Reversing the bytes keeps the length, so the file gets the same size but different pixels,
    // and a stale copy would show up in the comparison.
    std::reverse(other.begin(), other.end());
    assets.pngPixels("again.png", 6, 4, other);
    ASSERT_TRUE(t->unload());
    EXPECT_EQ(t->pixels(), decodedFile("again.png"));

    ASSERT_TRUE(t->unload());
    std::filesystem::remove(assets.path("again.png"));
    // The first read after the file is removed. It still gives a full buffer of 6 * 4 * 4 = 96
    // bytes, so code that relies on the texture's size keeps working.
    const std::vector<std::uint8_t>& clear = t->pixels();
    EXPECT_EQ(clear.size(), 6u * 4u * 4u);
    EXPECT_TRUE(std::all_of(clear.begin(), clear.end(), [](std::uint8_t v) { return v == 0; }));
    EXPECT_EQ(assets.linesWith("its file cannot be read again"), 1);
}

TEST(TextureFirstUseTest, OnlyAtlasesNoNodeHoldsAndNotKeptAreUnloaded) {
    TempAssets assets;
    for (const char* name : {"shown", "left", "kept"}) {
        assets.pngPixels(std::string(name) + ".png", 8, 8, pattern(8, 8));
        // Each atlas has two frames on one picture, so a texture can be named through one frame
        // and checked through the other.
        assets.atlas(
            std::string(name) + ".plist", std::string(name) + ".png",
            {{std::string(name) + "-a", 0, 0, 4, 4}, {std::string(name) + "-b", 4, 4, 4, 4}});
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            std::string(name) + ".plist"));
    }
    assets.pngPixels("plain.png", 2, 2, pattern(2, 2));
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* plain = cache->addImage("plain.png");
    // Holding the sprite keeps its atlas in use; the other two atlases are referred to only by
    // cached frames, which do not count as nodes.
    engine::RefPtr<engine::Sprite> onScreen = engine::Sprite::createWithSpriteFrameName("shown-a");
    ASSERT_TRUE(onScreen);
    const auto textureOf = [](const char* frame) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)->getTexture();
    };
    // All four are decoded first, so one found undecoded afterwards was unloaded by the call under
    // test.
    for (engine::Texture2D* t :
         {textureOf("shown-a"), textureOf("left-a"), textureOf("kept-a"), plain}) {
        t->decode();
    }

    // Only the \"left\" atlas qualifies, hence 1. Passing the texture of \"kept-b\" also protects
    // \"kept-a\", since both frames share it.
    EXPECT_EQ(cache->unloadPicturesNoNodeHolds({textureOf("kept-b")}), 1u);
    EXPECT_FALSE(textureOf("left-a")->isDecoded());
    EXPECT_TRUE(textureOf("shown-a")->isDecoded()) << "a sprite draws it";
    EXPECT_TRUE(textureOf("kept-a")->isDecoded()) << "asked to be kept";
    EXPECT_TRUE(plain->isDecoded()) << "not an atlas: an effect's picture, kept decoded";
}

TEST(TextureFirstUseTest, OnePictureGoesBackToItsFileOnlyOnceNothingShowsIt) {
    TempAssets assets;
    assets.pngPixels("panel.png", 4, 4, pattern(4, 4));
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* panel = cache->addImage("panel.png");
    ASSERT_NE(panel, nullptr);
    panel->decode();
    {
        // Leaving this block releases the RefPtr, but the autorelease pool still has its
        // reference, so the sprite goes only at the drain that follows.
        engine::RefPtr<engine::Sprite> shown = engine::Sprite::create("panel.png");
        ASSERT_TRUE(shown);
        EXPECT_FALSE(cache->unloadIfNoNodeHolds(panel)) << "a sprite still draws it";
        EXPECT_TRUE(panel->isDecoded());
    }
    engine::AutoreleasePool::drain(); // the sprite goes
    EXPECT_TRUE(cache->unloadIfNoNodeHolds(panel));
    EXPECT_FALSE(panel->isDecoded());
    engine::Texture2D loose; // not the cache's: left alone
    ASSERT_TRUE(loose.initWithPixels(1, 1, {1, 2, 3, 4}));
    // A texture the cache does not own gives false, and so does null, so callers need not check
    // for either first.
    EXPECT_FALSE(cache->unloadIfNoNodeHolds(&loose));
    EXPECT_FALSE(cache->unloadIfNoNodeHolds(nullptr));
}

TEST(TextureFirstUseTest, ABrokenBodyIsNamedOnceAndDrawsTransparentAtItsSize) {
    TempAssets assets;
    assets.pngPixels("good.png", 16, 16, pattern(16, 16));
    // The broken copy has its own name, so the intact file can serve as its source without ever
    // being added to the cache.
    assets.write("atlas.png", withBrokenBody("good.png"));
    engine::Texture2D* t = engine::TextureCache::getInstance()->addImage("atlas.png");
    ASSERT_NE(t, nullptr) << "the header is whole: the picture's size is known";
    EXPECT_EQ(assets.linesWith("atlas.png"), 0);
    const std::vector<std::uint8_t>& px = t->pixels();
    ASSERT_EQ(px.size(), 16u * 16u * 4u);
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 0; }));
    // A second read, through another method, must not log the failure again.
    EXPECT_EQ(t->alphaAt(3, 3), 0);
    EXPECT_EQ(assets.linesWith("image '" + assets.path("atlas.png") + "': unreadable PNG"), 1);
    EXPECT_EQ(assets.linesWith("drawn transparent"), 1) << "logged once, not per read";
}

TEST(TextureFirstUseTest, SideBySideDecodingMatchesOneByOneAndLogsFailuresInListOrder) {
    TempAssets assets;
    // The sizes include a single row and a single column, where a mistake in row length or row
    // count would show.
    const std::vector<std::pair<int, int>> sizes = {{64, 48}, {3, 1}, {1, 90}, {33, 33}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        assets.pngPixels("p" + std::to_string(i) + ".png", sizes[i].first, sizes[i].second,
                         pattern(sizes[i].first, sizes[i].second));
    }
    assets.write("broken-a.png", withBrokenBody("p0.png"));
    assets.write("broken-b.png", withBrokenBody("p3.png"));
    auto* cache = engine::TextureCache::getInstance();
    // The order matters for the checks below: index 0 is broken-b, 1 to 4 are p0 to p3, 5 is
    // broken-a, 6 repeats p0 and 7 is null.
    std::vector<engine::Texture2D*> list = {cache->addImage("broken-b.png")};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        list.push_back(cache->addImage("p" + std::to_string(i) + ".png"));
    }
    list.push_back(cache->addImage("broken-a.png"));
    list.push_back(list[1]); // listed twice
    list.push_back(nullptr);
    // Index 2 is p1, so the call gets one picture that is decoded before it starts.
    list[2]->decode(); // decoded already: left as it is

    engine::decodeTextures(list);

    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The offset of 1 skips broken-b at the front of the list.
        EXPECT_TRUE(list[i + 1]->isDecoded()) << i;
        EXPECT_EQ(list[i + 1]->pixels(), decodedFile("p" + std::to_string(i) + ".png")) << i;
    }
    std::vector<std::string> failures;
    for (const std::string& line : assets.lines()) {
        if (line.find("drawn transparent") != std::string::npos) {
            failures.push_back(line);
        }
    }
    // The log must follow the list, broken-b before broken-a, whichever decode ends first.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("broken-b.png"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("broken-a.png"), std::string::npos) << failures[1];
}

TEST(TextureFirstUseTest, BackgroundDecodesGiveTheSamePicturesAndTheirFailuresAtFirstRead) {
    TempAssets assets;
    const std::vector<std::pair<int, int>> sizes = {{96, 80}, {5, 3}, {40, 41}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        assets.pngPixels("b" + std::to_string(i) + ".png", sizes[i].first, sizes[i].second,
                         pattern(sizes[i].first, sizes[i].second));
    }
    assets.write("broken.png", withBrokenBody("b0.png"));
    auto* cache = engine::TextureCache::getInstance();
    std::vector<engine::Texture2D*> list;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        list.push_back(cache->addImage("b" + std::to_string(i) + ".png"));
    }
    engine::Texture2D* broken = cache->addImage("broken.png");
    list.push_back(broken);
    list.push_back(list[0]); // listed twice
    list.push_back(nullptr);

    engine::decodeTexturesInBackground(list);
    // Even a worker that has already finished leaves the texture undecoded and under way: its
    // result is taken over by the first read, so these checks do not depend on timing.
    for (engine::Texture2D* t : {list[0], list[1], list[2], broken}) {
        EXPECT_FALSE(t->isDecoded()) << "adopted only by the first read";
        EXPECT_TRUE(t->isDecodeUnderWay());
    }
    engine::decodeTexturesInBackground(list); // under way already: nothing starts twice
    EXPECT_EQ(assets.linesWith("drawn transparent"), 0) << "workers log nothing";

    // A read waits for its worker if need be; the others need not be read in order.
    for (std::size_t i : {2u, 0u, 1u}) {
        // Reading takes over the worker's result and ends the under-way state, in whatever order
        // the pictures are read.
        EXPECT_EQ(list[i]->pixels(), decodedFile("b" + std::to_string(i) + ".png")) << i;
        EXPECT_TRUE(list[i]->isDecoded()) << i;
        EXPECT_FALSE(list[i]->isDecodeUnderWay()) << i;
    }
    const std::vector<std::uint8_t>& px = broken->pixels();
    // The broken file was made from b0, so its header still says 96 x 80 and the clear buffer has
    // 30720 bytes.
    EXPECT_EQ(px.size(), std::size_t(96 * 80 * 4));
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint8_t v) { return v == 0; }));
    // The failure is logged at this first read, on the reading side, and only once.
    EXPECT_EQ(assets.linesWith("image '" + assets.path("broken.png") + "': unreadable PNG"), 1);
    engine::finishBackgroundDecodes();
}

TEST(TextureFirstUseTest, APictureUnloadedOrGoneWhileItsWorkerRunsIsDecodedAfreshOrForgotten) {
    TempAssets assets;
    assets.pngPixels("big.png", 300, 200, pattern(300, 200));
    assets.pngPixels("gone.png", 300, 200, pattern(300, 200));
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* big = cache->addImage("big.png");
    big->decode();
    ASSERT_TRUE(big->unload());                    // back to its file, as after leaving a scene
    // Without this reference the cache would drop big.png along with gone.png in the cleanup
    // below, and the pointer used afterwards would dangle.
    engine::RefPtr<engine::Texture2D> holder(big); // removeUnusedTextures keeps this one
    engine::decodeTexturesInBackground({big, cache->addImage("gone.png")});
    cache->removeUnusedTextures(); // gone.png goes while its worker may still run
    EXPECT_EQ(cache->getTextureForKey("gone.png"), nullptr);

    EXPECT_TRUE(big->isDecodeUnderWay());
    // The picture is not decoded yet, but a started decode counts as something to let go, so this
    // returns true; once it is dropped, the second call returns false.
    EXPECT_TRUE(big->unload()) << "a decode never read is dropped";
    EXPECT_FALSE(big->isDecodeUnderWay());
    EXPECT_FALSE(big->unload());
    engine::decodeTexturesInBackground({big});
    // Decoding here uses up the restarted background work, so the unload that follows must leave
    // neither pixels nor a pending decode behind.
    big->decode();
    ASSERT_TRUE(big->unload()); // the worker's result was taken; the next read decodes again
    EXPECT_FALSE(big->isDecodeUnderWay());
    EXPECT_EQ(big->pixels(), decodedFile("big.png"));
    // Called while the temporary asset root still exists, since the helper removes it when the
    // test returns.
    engine::finishBackgroundDecodes();
}

} // namespace
