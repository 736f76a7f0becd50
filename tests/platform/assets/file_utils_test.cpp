/*
 * Checks how asset names become full paths, how whole files are read and how the asset root itself
 * is found. Tests write small files under a temporary root, ask FileUtils for them and compare the
 * answer with the path written. FileUtils is one shared object that remembers matches and search
 * paths, so each test begins by setting the paths anew. The last two tests leave name lookup aside
 * and try the static functions that choose a root, from an environment variable or from the place
 * of the executable.
 */
#include "tests/platform/assets/temp_assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempAssets;

class FileUtilsTest : public ::testing::Test {
protected:
    // setSearchPaths replaces whatever list was there, and the two calls after it append. The
    // order is then "", "res", "res/panelccs", where "" is the root itself.
    void SetUp() override {
        files = engine::FileUtils::getInstance();
        files->setSearchPaths({""});
        files->addSearchPath("res");
        files->addSearchPath("res/panelccs");
    }
    TempAssets assets;
    engine::FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, NamesResolveThroughTheSearchPathsInOrder) {
    // Names found in two folders test the order of the paths, names found in one test that each
    // path is searched at all.
    for (const char* f :
         {"both.png", "res/both.png", "res/only_res.png", "res/panelccs/only_panel.png",
          "res/panelccs/res_and_panel.png", "res/res_and_panel.png", "res/bgs/12.jpg"}) {
        assets.write(f, "x");
    }
    struct Case {
        const char* name;
        const char* expected; // relative to the root; "" = not found
    };
    const Case cases[] = {
        {"both.png", "both.png"}, // the root comes before "res"
        {"only_res.png", "res/only_res.png"},
        {"only_panel.png", "res/panelccs/only_panel.png"},
        {"res_and_panel.png", "res/res_and_panel.png"}, // "res" before "res/panelccs"
        {"res/bgs/12.jpg", "res/bgs/12.jpg"},           // a path below the root
        {"bgs/12.jpg", "res/bgs/12.jpg"},               // the same through "res"
        {"nowhere.png", ""},
        {"", ""},
        {"../outside.png", ""}, // never outside the root
    };
    for (const Case& c : cases) {
        // Tests the first character: an empty expected text means not found, and then the answer
        // must be "" and not the bare root.
        const std::string want = *c.expected ? assets.path(c.expected) : "";
        EXPECT_EQ(files->fullPathForFilename(c.name), want) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), *c.expected != 0) << c.name;
    }
}

TEST_F(FileUtilsTest, AFrontSearchPathWinsAndDuplicatesAreNotAdded) {
    assets.write("both.png", "root");
    assets.write("res/both.png", "res");
    // "res" is already in the list, so putting it in front moves it: "", "res", "res/panelccs"
    // becomes "res", "", "res/panelccs". Adding "res/panelccs" again at the back changes nothing.
    files->addSearchPath("res", true);
    files->addSearchPath("res/panelccs");
    const std::vector<std::string> expected{"res", "", "res/panelccs"};
    EXPECT_EQ(files->getSearchPaths(), expected);
    EXPECT_EQ(files->fullPathForFilename("both.png"), assets.path("res/both.png"));
}

TEST_F(FileUtilsTest, ARememberedMatchIsLookedUpAgainWhenTheSearchPathsChange) {
    assets.write("res/both.png", "res");
    // This lookup makes the match remembered. The root's file appears only afterwards, so a kept
    // match would still answer with the one in "res".
    ASSERT_EQ(files->fullPathForFilename("both.png"), assets.path("res/both.png"));
    assets.write("both.png", "root");
    files->setSearchPaths({"", "res"}); // the root now comes first and has the file
    EXPECT_EQ(files->fullPathForFilename("both.png"), assets.path("both.png"));
    files->addSearchPath("res", true);
    EXPECT_EQ(files->fullPathForFilename("both.png"), assets.path("res/both.png"));
    // A name not found is not remembered: a file written later is found.
    EXPECT_EQ(files->fullPathForFilename("later.png"), "");
    // The search paths do not change here, so only a fresh lookup can find the file.
    assets.write("later.png", "x");
    EXPECT_EQ(files->fullPathForFilename("later.png"), assets.path("later.png"));
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsTheyAre) {
    assets.write("abs.txt", "abc");
    EXPECT_EQ(files->fullPathForFilename(assets.path("abs.txt")), assets.path("abs.txt"));
    // A missing absolute name gives "", not the name handed back.
    EXPECT_EQ(files->fullPathForFilename(assets.path("gone.txt")), "");
}

TEST_F(FileUtilsTest, RelativeRootResolvesNamesThatAreLookedUpAgain) {
    // The caches look up the full path they were given a second time; with a relative
    // root that path must not be joined onto the root again.
    assets.write("res/atlas.plist", "x");
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The parent of any name directly below the root is the root, whether or not that file exists.
    const std::filesystem::path root = std::filesystem::path(assets.path("x")).parent_path();
    // From the folder above, the root's last component alone is a valid relative root.
    std::filesystem::current_path(root.parent_path());
    files->setAssetRoot(root.filename().string());
    const std::string once = files->fullPathForFilename("atlas.plist");
    // Joined onto the root a second time, the path would have the root's folder in it twice and
    // would not be found.
    const std::string twice = files->fullPathForFilename(once);
    // The working directory belongs to the whole process, so it is put back before any check.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(once, assets.path("res/atlas.plist"));
    EXPECT_EQ(twice, once);
}

TEST_F(FileUtilsTest, WholeFilesAreReadByteForByte) {
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 7 + 6 + 1 + 6 + 1 = 21 bytes.
    const std::string content("line 1\nline 2\0binary\xff", 21);
    assets.write("res/data.bin", content);
    auto text = files->getStringFromFile("data.bin");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, content);
    auto bytes = files->getDataFromFile("data.bin");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), content.size());
    // A missing file gives no value at all, unlike an empty one, which gives a value of size 0 in
    // the next test.
    EXPECT_FALSE(files->getStringFromFile("missing.bin").has_value());
    EXPECT_FALSE(files->getDataFromFile("missing.bin").has_value());
}

TEST_F(FileUtilsTest, TheBytesOfABigFileCostItsSizeAndNoMore) {
    // A picture's bytes are kept until it is decoded: read block by block, a 300 KB
    // file sat in a vector holding 512 KB.
    for (const std::size_t size :
         {std::size_t(0), std::size_t(1), std::size_t(64 * 1024), std::size_t(300 * 1024 + 7)}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // i * 31 alone repeats every 256 bytes; i / 977 shifts the pattern so that blocks
            // differ. Byte 0 is 0 and byte 4096 is 4, so a block read twice or out of place would
            // show.
            content[i] = char(i * 31 + i / 977);
        }
        assets.write("res/big.bin", content);
        auto bytes = files->getDataFromFile("big.bin");
        ASSERT_TRUE(bytes.has_value()) << size;
        // Compared inside EXPECT_TRUE, so a failure does not print both contents.
        EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == content) << size;
        // For the largest file of 307207 bytes the vector may hold at most 311303, far from the
        // next power of two.
        EXPECT_LE(bytes->capacity(), size + 4096) << size;
    }
}

TEST_F(FileUtilsTest, TheAssetsVariableOverridesTheBuiltInRoot) {
    // The text is copied because setenv may invalidate the pointer getenv returned. Afterwards the
    // pointer only tells whether the variable was set, which an empty copy could not.
    const char* old = std::getenv("ISLES_ASSETS");
    const std::string saved = old ? old : "";
    // A root is accepted only with a res/ folder in it, which writing this file creates.
    assets.write("res/title.png", "");
    ::setenv("ISLES_ASSETS", assets.root().c_str(), 1);
    EXPECT_EQ(engine::FileUtils::locateAssetRoot(""), assets.root().string());
    // A variable naming a wrong folder is an error that names it, never passed over for
    // another asset root.
    std::filesystem::create_directories(assets.path("empty"));
    // This folder is not empty, so it reaches the check for res/, and a-file exists without being
    // a folder.
    assets.write("no-res/readme.txt", "not assets");
    assets.write("a-file", "x");
    const std::pair<std::string, std::string> bad[] = {
        {"no-such-dir", "the folder does not exist"},
        {"empty", "the folder is empty"},
        {"no-res", "the folder holds no res/ folder"},
        {"a-file", "the folder is not a folder"},
    };
    for (const auto& [name, problem] : bad) {
        SCOPED_TRACE(name);
        ::setenv("ISLES_ASSETS", assets.path(name).c_str(), 1);
        std::string error;
        // The result is "" for each wrong value, and the reason comes back through the second
        // argument.
        EXPECT_EQ(engine::FileUtils::locateAssetRoot("", &error), "");
        EXPECT_EQ(error, "ISLES_ASSETS=\"" + assets.path(name) + "\": " + problem);
    }
    // The environment outlives the test, and other tests locate the asset root too, so the
    // variable gets its old value back or is removed.
    if (old) {
        ::setenv("ISLES_ASSETS", saved.c_str(), 1);
    } else {
        ::unsetenv("ISLES_ASSETS");
    }
}

TEST_F(FileUtilsTest, AnExecutableFindsItsBuildTreeAssetsFirstThenItsInstalledOnes) {
    namespace fs = std::filesystem;
    struct Case {
        std::vector<std::string> folders; // made under the prefix
        std::string expected;             // "" = none beside it
    };
    const std::vector<Case> cases = {
        {{"bin", "share/sweet-isles"}, "share/sweet-isles"}, // installed
        {{"bin", "assets"}, "assets"},                       // a build tree
        {{"bin", "assets", "share/sweet-isles"}, "assets"},  // the build tree wins
        {{"bin", "share/other-game"}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A prefix for each case, so folders made for one case cannot be found by the next.
        const fs::path prefix = assets.root() / ("prefix" + std::to_string(n++));
        for (const std::string& folder : c.folders) {
            fs::create_directories(prefix / folder);
        }
        // Only the path counts: no executable is ever written to bin, and the search starts from
        // the folder above it.
        const std::string found =
            engine::FileUtils::assetRootBeside((prefix / "bin" / "sweet-isles").string());
        // Canonical form, because the temporary folder may be reached through a symbolic link. The
        // empty case is kept apart, since prefix / "" would name the prefix itself.
        const std::string expected =
            c.expected.empty() ? "" : fs::weakly_canonical(prefix / c.expected).string();
        EXPECT_EQ(found, expected) << prefix;
    }
    EXPECT_EQ(engine::FileUtils::assetRootBeside(""), "");
}

} // namespace
