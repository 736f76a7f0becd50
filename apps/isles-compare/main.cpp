// isles-compare: plays each game twice, through the game (scene, actions, frames) and on
// the level model alone, with the same policy and seed, and says where the two part:
// the first swap chosen on a different board, or the same swaps with another end.
#include "bot/game_run.h"
#include "bot/model_run.h"
#include "platform/assets/file_utils.h"
#include "platform/base/memory_policy.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool sameBoard(const model::Board& a, const model::Board& b) {
    for (int r = 0; r < model::kRows; ++r) {
        for (int c = 0; c < model::kColumns; ++c) {
            const model::Cell& x = a[r][c];
            const model::Cell& y = b[r][c];
            if (x.color != y.color || x.special != y.special || x.kind != y.kind ||
                x.stone != y.stone) {
                return false;
            }
        }
    }
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: isles-compare [--levels A-B] [--seeds N] [--policy greedy|random]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    engine::keepBigBuffersOutOfTheHeap();
    int first = 1;
    int last = 192;
    int seeds = 2;
    bot::Policy policy = bot::Policy::Greedy;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string v = argv[++i];
        if (arg == "--levels") {
            if (std::sscanf(v.c_str(), "%d-%d", &first, &last) < 1) {
                return usage();
            }
            if (v.find('-') == std::string::npos) {
                last = first;
            }
        } else if (arg == "--seeds") {
            seeds = std::atoi(v.c_str());
        } else if (arg == "--policy") {
            if (!bot::parsePolicy(v, policy)) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (first < 1 || last < first || seeds < 1) {
        return usage();
    }
    const char* env = std::getenv("ISLES_ASSETS");
    const std::string root =
        env && *env ? std::string(env) : engine::FileUtils::locateAssetRoot("");
    int games = 0;
    int agreeing = 0;
    int boardsAgreeing = 0;
    for (int level = first; level <= last; ++level) {
        for (int s = 1; s <= seeds; ++s) {
            bot::GameSetup setup;
            setup.level = level;
            setup.levelFile =
                (std::filesystem::path(root) / "Level" / (std::to_string(level) + ".json"))
                    .string();
            setup.policy = policy;
            setup.seed = bot::gameSeed(static_cast<std::uint32_t>(s), level, policy, 0);
            setup.keepBoards = true;
            const bot::GameResult game = bot::playGame(setup);
            const bot::GameResult model = bot::playOnModel(setup);
            ++games;
            std::size_t same = 0;
            while (same < game.boards.size() && same < model.boards.size() &&
                   sameBoard(game.boards[same], model.boards[same]) &&
                   game.swaps[same] == model.swaps[same]) {
                ++same;
            }
            const bool boards = same == game.boards.size() && same == model.boards.size();
            const bool agree = boards && sameBoard(game.finalBoard, model.finalBoard) &&
                               game.score == model.score && game.won == model.won &&
                               game.stars == model.stars && game.movesLeft == model.movesLeft;
            boardsAgreeing += boards ? 1 : 0;
            agreeing += agree ? 1 : 0;
            if (!agree) {
                std::printf("level %d seed %d: %s after %zu of %zu swaps; score %d / %d, "
                            "won %d / %d\n",
                            level, s, boards ? "same swaps, another end" : "boards part", same,
                            game.swaps.size(), game.score, model.score, game.won, model.won);
            }
        }
    }
    std::printf("isles-compare: %d of %d games agree (every swap on the same board, the same "
                "end); %d play the same swaps on the same boards\n",
                agreeing, games, boardsAgreeing);
    return 0;
}
