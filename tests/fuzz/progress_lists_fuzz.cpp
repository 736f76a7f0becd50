// Fuzzes the progress lists: any text parsed as the stars and the best scores list, and
// the lists written back must read back to the same values.
#include "fuzz_support.h"

#include "game/levelend/progress_store.h"
#include "menus/level_page_view.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bootQuietly();
    const std::string text(reinterpret_cast<const char*>(data), size);
    isles::PlayerProgress progress;
    LevelPageView::stringtoarrayforstars(text, progress);
    LevelPageView::stringtoarrayforscores(text, progress);
    isles::ProgressArray parsed{};
    isles::parseProgressList(text, parsed);
    const std::string written = isles::storedListText(parsed.data(), isles::kLevelCount);
    isles::ProgressArray again{};
    isles::parseProgressList(written, again);
    if (again != parsed) {
        std::abort(); // the list encoding does not read back
    }
    return 0;
}
