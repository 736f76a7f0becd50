/*
 * Measures and draws labels made from a hand-written bitmap font and from a real TrueType face.
 * The bitmap tests compare exact sizes and quad positions worked out from the font's numbers,
 * while the TrueType tests use ranges and ratios where rasterising may round. Both groups also
 * load missing or damaged fonts and expect a null label with a logged reason. The fixtures write
 * or copy the font files into a temporary asset root before each test, and drawn output is read
 * back through a capturing renderer.
 */
#include "tests/platform/assets/temp_assets.h"
#include "tests/platform/render/capturing_renderer.h"

#include "platform/engine/node.h"
#include "platform/nodes/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using testing_support::TempAssets;

// The expected sizes below come from these numbers: A advances 12, B 9 and the space 5, every line
// is 16 high, and the pair A then B is pulled together by 2. There is no entry for C, which one
// case relies on.
constexpr const char* kFnt =
    "info face=\"score\" size=16\n"
    "common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"score.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0\n"
    "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

constexpr const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.png("fonts/score.png", 64, 64);
        assets.write("fonts/score.fnt", kFnt);
    }
    TempAssets assets;
};

TEST_F(LabelTest, BitmapLabelsMeasureAdvancesKerningAndLines) {
    struct Case {
        const char* text;
        int wrap;
        Size size;
    };
    // Wrapping works on the measured width: "A A" is 12 + 5 + 12 = 29. At wrap 20 it does not fit,
    // so "A A A" becomes three lines of 12, and the space at a break adds no width. At wrap 30 two
    // letters share the first line, giving 29 x 32.
    const Case cases[] = {
        {"A", 0, {12, 16}},      {"AB", 0, {19, 16}}, // 12 + kerning -2 + 9
        {"BA", 0, {21, 16}},                          // no kerning this way round
        {"AB\nA", 0, {19, 32}},  {"A A", 0, {29, 16}},
        {"ACA", 0, {24, 16}}, // a character the font lacks takes no room
        {"", 0, {0, 0}},         {"A A A", 20, {12, 48}}, // wrapped at the spaces
        {"A A A", 30, {29, 32}}, {"AAAA", 20, {48, 16}},  // one long word is never cut
    };
    for (const Case& c : cases) {
        Label* label =
            Label::createWithBMFont("fonts/score.fnt", c.text, TextHAlignment::Left, c.wrap);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size) << '"' << c.text << "\" wrap " << c.wrap;
    }
}

TEST_F(LabelTest, ChangingTheTextRemeasures) {
    Label* label = Label::createWithBMFont("fonts/score.fnt", "A");
    ASSERT_NE(label, nullptr);
    label->setString("AAA");
    // Three advances of 12 on one line; the pair A, A has no kerning entry.
    EXPECT_EQ(label->getContentSize(), Size(36, 16));
    EXPECT_EQ(label->getString(), "AAA");
}

TEST_F(LabelTest, AlignmentShiftsShorterLines) {
    struct Case {
        TextHAlignment align;
        float secondLineX; // left edge of the lone "A" on line 2
    };
    // Line 1 "AB" is 19 wide, line 2 "A" 12 wide; the glyph sits 1 in from its pen.
    const Case cases[] = {
        {TextHAlignment::Left, 1}, {TextHAlignment::Center, 4}, {TextHAlignment::Right, 8}};
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont("fonts/score.fnt", "AB\nA", c.align);
        ASSERT_NE(label, nullptr);
        // Anchoring at the bottom-left corner puts the label's origin at (0, 0), so quad positions
        // can be compared with layout numbers directly.
        label->setAnchorPoint(engine::Vec2(0, 0));
        testing_support::CapturingRenderer r;
        r.begin();
        label->visit(r, engine::DrawContext{});
        r.endFrame();
        ASSERT_EQ(r.drawn.size(), 3u);
        const auto& q = r.drawn[2].quad; // the glyph of line 2
        EXPECT_FLOAT_EQ(q.bl.pos.x, c.secondLineX);
        // Line 2's top is at 16; the glyph starts 2 below it and is 12 high.
        EXPECT_FLOAT_EQ(q.tl.pos.y, 14);
        EXPECT_FLOAT_EQ(q.bl.pos.y, 2);
    }
}

TEST_F(LabelTest, BrokenBitmapFontsGiveNoLabelAndNameTheProblem) {
    struct Case {
        const char* file;
        const char* text;
        const char* logPart;
    };
    // Each definition fails for a different reason, so each log text can be expected exactly once.
    // In outside.fnt the glyph spans x 60 to 70 on a page image only 64 wide.
    const Case cases[] = {
        {"nocommon.fnt", "page id=0 file=\"score.png\"\n", "no common line"},
        {"nopage.fnt", "common lineHeight=16 base=13\n", "no page line"},
        {"badchar.fnt",
         "common lineHeight=16 base=13\npage id=0 file=\"score.png\"\nchar id=65 x=0\n",
         "malformed char line"},
        {"outside.fnt",
         "common lineHeight=16 base=13\npage id=0 file=\"score.png\"\n"
         "char id=65 x=60 y=0 width=10 height=12 xoffset=0 yoffset=0 xadvance=10\n",
         "char 65 lies outside its page"},
        {"nopng.fnt", "common lineHeight=16 base=13\npage id=0 file=\"absent.png\"\n",
         "page image 'absent.png' cannot be loaded"},
    };
    for (const Case& c : cases) {
        assets.write(std::string("fonts/") + c.file, c.text);
        EXPECT_EQ(Label::createWithBMFont(std::string("fonts/") + c.file, "A"), nullptr) << c.file;
        EXPECT_EQ(assets.linesWith(c.logPart), 1) << c.file;
        EXPECT_EQ(assets.linesWith(std::string("missing font 'fonts/") + c.file + "'"), 1);
    }
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "A"), nullptr);
    // The second attempt fails as well but must not log again, since a missing font is reported
    // once per name.
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "A"), nullptr);
    EXPECT_EQ(assets.linesWith("missing font 'fonts/none.fnt'"), 1);
}

// Adds a real monospaced face to the bitmap fixture, copied into the asset root so that labels can
// name it by a relative path.
class TrueTypeLabelTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        // This has to come before the copy: a failed assertion leaves SetUp with a readable
        // message, whereas copy_file would throw on a missing source.
        ASSERT_TRUE(std::filesystem::exists(kMono)) << "fonts-dejavu-core is not installed";
        std::filesystem::copy_file(kMono, assets.path("mono.ttf"));
    }
    Size measure(const std::string& text, float size, Size box = Size()) {
        Label* label = Label::createWithTTF(text, "mono.ttf", size, box);
        // An ASSERT cannot be used in a function that returns a value, so a missing label is
        // recorded as a failure and an empty size is returned instead of dereferencing null.
        EXPECT_NE(label, nullptr);
        return label ? label->getContentSize() : Size();
    }
};

TEST_F(TrueTypeLabelTest, SizesFollowTheTextTheLinesAndTheFontSize) {
    const Size one = measure("M", 20);
    // A monospaced face at 20 px advances about 12 px a character, lines about 24 px.
    EXPECT_GE(one.width, 11);
    EXPECT_LE(one.width, 13);
    EXPECT_GE(one.height, 20);
    EXPECT_LE(one.height, 26);
    const Size four = measure("MMMM", 20);
    // Width may differ by a pixel because of rounding, but the height of a single line must not
    // depend on how many characters it holds.
    EXPECT_NEAR(four.width, 4 * one.width, 1.0f);
    EXPECT_EQ(four.height, one.height);
    const Size twoLines = measure("MM\nM", 20);
    // The widest line decides the width, so the shorter second line changes only the height.
    EXPECT_EQ(twoLines.width, measure("MM", 20).width);
    EXPECT_EQ(twoLines.height, 2 * one.height);
    const Size big = measure("MMMM", 40);
    EXPECT_NEAR(big.width, 2 * four.width, 2.0f);
    EXPECT_NEAR(big.height, 2 * four.height, 2.0f);
    // A fixed box keeps its size whatever the text.
    EXPECT_EQ(measure("M", 20, Size(200, 50)), Size(200, 50));
}

TEST_F(TrueTypeLabelTest, TheTextIsDrawnAsOneTexturedQuadInTheTextColour) {
    Label* label = Label::createWithTTF("12", "mono.ttf", 35);
    ASSERT_NE(label, nullptr);
    label->setTextColor(engine::Color4B{0, 0, 0, 255});
    label->setAnchorPoint(engine::Vec2(0, 0));
    testing_support::CapturingRenderer r;
    r.begin();
    label->visit(r, engine::DrawContext{});
    r.endFrame();
    // Two characters but one quad: the whole text is rendered into a single texture, unlike bitmap
    // labels with their quad per glyph.
    ASSERT_EQ(r.drawn.size(), 1u);
    ASSERT_NE(r.drawn[0].texture, nullptr);
    EXPECT_EQ(r.drawn[0].texture->getContentSize(), label->getContentSize());
    EXPECT_EQ(r.drawn[0].quad.bl.color, (engine::Color4B{0, 0, 0, 255}));
    // Some pixels of the glyphs are covered, the corners are not.
    const auto& px = r.drawn[0].texture->pixels();
    // Byte 3 is the alpha of the first pixel, a corner the glyphs do not reach.
    EXPECT_EQ(px[3], 0);
    EXPECT_GT(*std::max_element(px.begin(), px.end()), 200);
}

TEST_F(TrueTypeLabelTest, AMissingOrBrokenFontGivesNoLabel) {
    assets.write("broken.ttf", "not a font at all");
    EXPECT_EQ(Label::createWithTTF("1", "absent.ttf", 20), nullptr);
    EXPECT_EQ(Label::createWithTTF("1", "broken.ttf", 20), nullptr);
    // The absent file and the unreadable one both yield null, but the log tells them apart.
    EXPECT_EQ(assets.linesWith("missing font 'absent.ttf'"), 1);
    EXPECT_EQ(assets.linesWith("not a readable font"), 1);
}

} // namespace
