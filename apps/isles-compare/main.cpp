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
#include <vector>

namespace {

// Plays every level and seed through the game while recording a journal, replays that journal on
// the level model, then lets the model play the same setup by itself. The boards and swaps of the
// two plays are walked side by side to find how far they match, and the final state is compared
// after that. Two cells count as equal when colour, special, kind and stone are. Differences are
// printed as they are found, with steps and boards under --show, and totals close the run.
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

// A cell with colour 3, kind 1 and the rest 0 prints as "   3/0/1/0". If the model has colour 4
// there, it prints as "*  3/0/1/0(4/0/1/0)", the game's values first.
void printBoards(const model::Board& game, const model::Board& model) {
    // Top row first; each cell as colour/special/kind/stone, a mark where the two differ.
    for (int r = model::kRows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < model::kColumns; ++c) {
            // The parameter named model hides the namespace only as a plain name; in front of ::
            // the compiler still finds the namespace.
            const model::Cell& x = game[r][c];
            const model::Cell& y = model[r][c];
            const bool same = x.color == y.color && x.special == y.special && x.kind == y.kind &&
                              x.stone == y.stone;
            char cell[64];
            std::snprintf(cell, sizeof cell, "%c%3d/%d/%d/%d", same ? ' ' : '*', x.color, x.special,
                          x.kind, x.stone);
            line += cell;
            if (!same) {
                std::snprintf(cell, sizeof cell, "(%d/%d/%d/%d)", y.color, y.special, y.kind,
                              y.stone);
                line += cell;
            }
        }
        std::printf("  row %d:%s\n", r, line.c_str());
    }
}

std::string stepText(const model::Step& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (%d,%d) (%d,%d) %d %d", model::nameOf(s.op), s.a.row,
                  s.a.column, s.b.row, s.b.column, s.x, s.y);
    return text;
}

// The steps of a journal that changed the level (a pass that found nothing to clear or
// to move is left out).
std::vector<model::Step> changingSteps(const model::Journal& journal) {
    std::vector<model::Step> out;
    const auto& steps = journal.steps();
    const auto& before = journal.before();
    // before[i] is the level as step i found it, so step i changed something if before[i + 1]
    // differs. Writing i + 1 < size, not i < size - 1, keeps an empty journal from wrapping round
    // to a huge count.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        if (!(before[i] == before[i + 1])) {
            out.push_back(steps[i]);
        }
    }
    // The last step has no later state to be compared with, so it is kept whether or not it
    // changed the level. Of three steps where only the second changed something, the second and
    // third are returned.
    if (!steps.empty()) {
        out.push_back(steps.back());
    }
    return out;
}

// The first step that changed the level where the game's journal and the timeless
// play's differ, with the three before it.
void printFirstDifferentStep(const model::Journal& game, const model::Journal& model) {
    const std::vector<model::Step> a = changingSteps(game);
    const std::vector<model::Step> b = changingSteps(model);
    std::size_t i = 0;
    const auto same = [](const model::Step& x, const model::Step& y) {
        return x.op == y.op && x.a == y.a && x.b == y.b && x.x == y.x && x.y == y.y;
    };
    // Also stops at the end of the shorter list, so i may be one past the last step of either or
    // both.
    while (i < a.size() && i < b.size() && same(a[i], b[i])) {
        ++i;
    }
    std::printf("  the journals part at changing step %zu (game %zu, model %zu):\n", i, a.size(),
                b.size());
    // Shows up to three steps before the parting one and two after it: i = 5 prints 2 to 7, i = 1
    // prints 0 to 3. The test comes first because i - 3 would wrap below zero in an unsigned type.
    // Past the end of a list a dash is printed. The strings from stepText() live until printf
    // returns, so their c_str() pointers hold.
    for (std::size_t k = i >= 3 ? i - 3 : 0; k < i + 3; ++k) {
        std::printf("  %c %4zu  game: %-40s model: %s\n", k == i ? '>' : ' ', k,
                    k < a.size() ? stepText(a[k]).c_str() : "-",
                    k < b.size() ? stepText(b[k]).c_str() : "-");
    }
}

int usage() {
    std::fprintf(stderr, "usage: isles-compare [--levels A-B] [--seeds N] [--policy "
                         "greedy|random|player|search] [--show]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    engine::keepBigBuffersOutOfTheHeap();
    int first = 1;
    int last = 192;
    int seeds = 2;
    bot::Policy policy = bot::Policy::Greedy;
    bool show = false; // print the first boards that differ, the game's (the model's)
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The one option without a value, so it is handled before the check that another argument
        // follows.
        if (arg == "--show") {
            show = true;
            continue;
        }
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string v = argv[++i];
        if (arg == "--levels") {
            // One number is enough for sscanf. "5" has no dash, so last is set to 5 as well; "5-"
            // leaves last as it was, 192 unless an earlier --levels changed it.
            if (std::sscanf(v.c_str(), "%d-%d", &first, &last) < 1) {
                return usage();
            }
            if (v.find('-') == std::string::npos) {
                last = first;
            }
        } else if (arg == "--seeds") {
            // Text that is no number gives 0, which the range check after the loop refuses.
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
    int replaysAgreeing = 0;
    for (int level = first; level <= last; ++level) {
        for (int s = 1; s <= seeds; ++s) {
            bot::GameSetup setup;
            setup.level = level;
            setup.levelFile =
                (std::filesystem::path(root) / "Level" / (std::to_string(level) + ".json"))
                    .string();
            setup.policy = policy;
            // The game number stays 0 and the base seed runs from 1 to the seed count, so the
            // seeds printed in the messages are these base seeds. Both plays use this one setup
            // and so start from the same seed.
            setup.seed = bot::gameSeed(static_cast<std::uint32_t>(s), level, policy, 0);
            // The comparison below needs the board before each swap, not only the end.
            setup.keepBoards = true;
            model::Journal journal;
            setup.journal = &journal;
            const bot::GameResult game = bot::playGame(setup);
            // Cleared so that the journal stays as the game left it, for the replay here and for
            // the step listing further down.
            setup.journal = nullptr;
            const model::ReplayResult replayed = bot::replayOnModel(setup, journal, game);
            replaysAgreeing += replayed.same ? 1 : 0;
            if (!replayed.same) {
                std::printf("level %d seed %d: the game's journal replayed on the model parts at "
                            "step %zu of %zu: %s\n",
                            level, s, replayed.step, journal.steps().size(), replayed.what.c_str());
            }
            model::Journal modelJournal;
            // The model's journal is read only for the --show listing, so it is not asked for
            // otherwise.
            setup.journal = show ? &modelJournal : nullptr;
            const bot::GameResult model = bot::playOnModel(setup);
            setup.journal = nullptr;
            ++games;
            // Counts the leading swaps that match in both the board and the swap chosen on it, and
            // so ends as the index of the first difference. The board index is used for swaps too,
            // so each kept board needs its swap.
            std::size_t same = 0;
            while (same < game.boards.size() && same < model.boards.size() &&
                   sameBoard(game.boards[same], model.boards[same]) &&
                   game.swaps[same] == model.swaps[same]) {
                ++same;
            }
            // Both lists must have run out together. If the game kept 20 boards and the model 22
            // with the first 20 alike, same is 20 and this is false.
            const bool boards = same == game.boards.size() && same == model.boards.size();
            // Agreement needs the same swaps first, so the count of agreeing games can never
            // exceed the count with matching boards.
            const bool agree = boards && sameBoard(game.finalState.board, model.finalState.board) &&
                               game.score == model.score && game.won == model.won &&
                               game.stars == model.stars && game.movesLeft == model.movesLeft;
            boardsAgreeing += boards ? 1 : 0;
            agreeing += agree ? 1 : 0;
            if (!agree) {
                std::printf("level %d seed %d: %s after %zu of %zu swaps; score %d / %d, "
                            "won %d / %d\n",
                            level, s, boards ? "same swaps, another end" : "boards part", same,
                            game.swaps.size(), game.score, model.score, game.won, model.won);
                if (show) {
                    printFirstDifferentStep(journal, modelJournal);
                }
                // Only when both plays still have a board at this index is there a pair to print.
                // If one play simply ended sooner, the final boards are shown instead.
                if (show && !boards && same < game.boards.size() && same < model.boards.size()) {
                    // The boards one swap earlier were still equal, so printing them shows the
                    // position and the swap from which the two went apart. At index 0 there is no
                    // earlier swap: the starting boards or the first choice differ.
                    if (same > 0) {
                        const bot::Swap& w = game.swaps[same - 1];
                        std::printf("  after the swap (%d,%d)-(%d,%d) on:\n", w.first.row,
                                    w.first.column, w.second.row, w.second.column);
                        printBoards(game.boards[same - 1], model.boards[same - 1]);
                    }
                    std::printf("  the boards:\n");
                    printBoards(game.boards[same], model.boards[same]);
                } else if (show) {
                    std::printf("  the final boards:\n");
                    printBoards(game.finalState.board, model.finalState.board);
                }
            }
        }
    }
    std::printf("isles-compare: %d of %d games replayed from the game's journal on the model "
                "give the game's level at every step\n",
                replaysAgreeing, games);
    std::printf("isles-compare: %d of %d games agree (every swap on the same board, the same "
                "end); %d play the same swaps on the same boards\n",
                agreeing, games, boardsAgreeing);
    // Differences do not change the exit code; only the printed totals tell of them.
    return 0;
}
