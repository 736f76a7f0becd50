// Fuzzes the level reader: any bytes as a level file, read for a tutorial level and for
// a level with random boards. A broken file must be refused without a crash, and an
// accepted one must leave every tile slot filled.
#include "fuzz_support.h"

#include "game/core/game_scene.h"
#include "game/core/level_read_from_json.h"
#include "game/core/tiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bootQuietly();
    const std::string path = fuzz::writeScratch("level.json", data, size);
    for (int level : {3, 7}) {
        GameScene::currentLevelNumber = level;
        if (LevelReadFromJson::read_Json(path)) {
            for (const auto& row : GameScene::tile_Array) {
                for (const Tiles* tile : row) {
                    if (tile == nullptr) {
                        std::abort(); // an accepted level without a whole board
                    }
                }
            }
        }
    }
    LevelReadFromJson::releaseUnadoptedTiles();
    return 0;
}
