// Fuzzes the AngelCode .fnt reader: any bytes as a bitmap font file, then a line of
// text laid out with what it gave.
#include "fuzz_support.h"

#include "platform/base/ref.h"
#include "platform/nodes/label.h"
#include "platform/nodes/label_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bootQuietly();
    // The page picture the seed names: without it every font stops at its page.
    fuzz::placeInScratch("score.png", "res/assets/score.png");
    const std::string path = fuzz::writeScratch("input.fnt", data, size);
    if (engine::loadBitmapFont(path)) {
        if (engine::Label* label = engine::Label::createWithBMFont(path, "Level 12: 3,450")) {
            (void)label->getContentSize();
        }
    }
    engine::AutoreleasePool::drain();
    return 0;
}
