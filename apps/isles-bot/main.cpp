// isles-bot: plays level files headless through the real game, many seeded games per
// level in worker processes, and writes report.json, report.csv and chart.png.
// Exit codes: 0 every game played, 1 a level could not be loaded or a game hung (the
// report is still written and names them), 2 bad usage.
#include "bot/game_run.h"
#include "bot/model_run.h"
#include "bot/report.h"
#include "platform/assets/file_utils.h"
#include "platform/base/memory_policy.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns the command line into a flat list of games and shares them among forked worker processes.
// Each worker takes the next game from a counter in shared memory, plays it and sends the result
// back as a line of text on its own pipe. The parent polls the pipes, files each result under its
// game's index in the list, waits for the workers and marks the games that sent no result. Results
// and list must keep one order, since the summary is given the results without the list. The
// summary then becomes the JSON, the CSV, the chart and the exit code.
constexpr int kUsageError = 2;
// The game has 192 levels; a --level-dir may hold no more.
constexpr int kLastLevel = 192;
// Games per level and policy: 192 levels of both policies then make 384,000 games, as
// many as a day of a machine's cores plays, and their results fit in memory.
constexpr long kMostGames = 1000;

// The defaults make 10 levels x 2 policies x 20 games = 400 games on four workers. Workers read
// their own copy after the fork, so every option must be settled before the first worker starts.
struct Options {
    int firstLevel = 1;
    int lastLevel = 10;
    // Empty means the game's own asset folder; levelPath() makes that choice.
    std::string levelDir;
    int games = 20;
    std::vector<bot::Policy> policies{bot::Policy::Greedy, bot::Policy::Random};
    bot::SearchSettings search;
    int jobs = 4;
    std::uint32_t seed = 1;
    std::string out = "bot-report";
    double maxGameSeconds = 600;
    bool draw = false;
    // Play through the game (scene, actions, frames) or on the level model alone.
    bool onModel = false;
};

// Returns the exit code, so that main can refuse an argument with a single return statement.
int usage(const std::string& problem) {
    std::cerr << "isles-bot: " << problem << "\n"
              << "usage: isles-bot [--levels A-B|N] [--level-dir DIR] [--games N]\n"
              << "                 [--policy P[,P...]|both|all] [--jobs N] [--seed S]\n"
              << "                 [--out DIR] [--max-game-seconds S] [--draw]\n"
              << "                 [--engine game|model] [--budget N] [--strength S]\n"
              << "  policies: greedy, random, player, search; both is greedy,random and\n"
              << "  all is greedy,random,player,search\n";
    return kUsageError;
}

// Accepts a whole decimal number from lo to hi and leaves out alone on failure. "12x" is refused
// because strtol stops at the x, and a number too big for a long because errno is then set. The
// empty string needs its own test: strtol gives 0 for it with end on the terminator, which would
// pass wherever 0 is in range, as for --seed.
bool toInt(const std::string& s, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

bool toFraction(const std::string& s, double& out) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused too:
    // both comparisons are false for it.
    if (s.empty() || *end != '\0' || errno != 0 || !(v >= 0.0 && v <= 1.0)) {
        return false;
    }
    out = v;
    return true;
}

// "both" (greedy, random), "all" (every policy) or policy names with commas, each once.
bool parsePolicies(const std::string& text, std::vector<bot::Policy>& out) {
    if (text == "both") {
        out = {bot::Policy::Greedy, bot::Policy::Random};
        return true;
    }
    if (text == "all") {
        out = {bot::Policy::Greedy, bot::Policy::Random, bot::Policy::Player, bot::Policy::Search};
        return true;
    }
    std::vector<bot::Policy> list;
    std::size_t start = 0;
    // The test is <= so that a comma at the very end still yields a last, empty name instead of
    // being dropped. For "greedy,random" the first comma is at 6 and start becomes 7; the next
    // search finds none, so comma is the length 13, start becomes 14 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        bot::Policy p;
        if (!bot::parsePolicy(text.substr(start, comma - start), p) ||
            std::find(list.begin(), list.end(), p) != list.end()) {
            return false;
        }
        list.push_back(p);
        start = comma + 1;
    }
    // Set only after every name has parsed, so a bad list leaves the caller's policies as they
    // were.
    out = list;
    return true;
}

// "5" gives 5 to 5 and "3-7" gives 3 to 7. The split is at the first dash, so "-5" fails on its
// empty left part and "1-2-3" on its right part "2-3". A range that runs backwards is refused, and
// first and last change only on success.
bool parseLevels(const std::string& s, int& first, int& last) {
    const std::size_t dash = s.find('-');
    long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!toInt(s, 1, kLastLevel, a)) {
            return false;
        }
        b = a;
    } else if (!toInt(s.substr(0, dash), 1, kLastLevel, a) ||
               !toInt(s.substr(dash + 1), 1, kLastLevel, b) || b < a) {
        return false;
    }
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

std::string levelPath(const Options& o, int level) {
    const std::string name = std::to_string(level) + ".json";
    if (!o.levelDir.empty()) {
        const fs::path direct = fs::path(o.levelDir) / name;
        const fs::path nested = fs::path(o.levelDir) / "Level" / name;
        // The nested path is taken only if the direct one is missing and the nested one is there.
        // With neither present the direct path is returned, so the level is looked for under the
        // folder the user named.
        return (!fs::exists(direct) && fs::exists(nested) ? nested : direct).string();
    }
    // An ISLES_ASSETS that is set but empty counts as not set. With a --level-dir this point is
    // never reached, so the variable has no say then.
    const char* env = std::getenv("ISLES_ASSETS");
    const std::string root =
        env && *env ? std::string(env) : engine::FileUtils::locateAssetRoot("");
    return (fs::path(root) / "Level" / name).string();
}

// One game to play. Its index in the list is its identity: the shared counter, the result lines
// and the results vector all use that index.
struct Job {
    int level;
    bot::Policy policy;
    int game;
};

// The parent cuts the stream at each newline, so a line break inside a problem text would split
// one result into two lines.
std::string oneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return s;
}

// A worker writes one line per game to its pipe. It takes the next game not yet taken
// from the counter all workers share, so a worker that drew short games takes more of
// them (a game's result does not depend on which worker plays it, nor on what that
// worker played before).
void runWorker(const Options& o, const std::vector<Job>& jobs, std::size_t* sharedNext, int fd) {
    // The counter lies in memory mapped before the fork, so an atomic view of it makes taking a
    // job safe between processes. fetch_add returns the old value, so no two workers get the same
    // index; each worker stops on the first index past the end.
    std::atomic_ref<std::size_t> next(*sharedNext);
    for (std::size_t j = next.fetch_add(1); j < jobs.size(); j = next.fetch_add(1)) {
        bot::GameSetup setup;
        setup.level = jobs[j].level;
        setup.levelFile = levelPath(o, jobs[j].level);
        setup.policy = jobs[j].policy;
        setup.search = o.search;
        // The seed comes from the base seed, level, policy and game number, not from the job
        // index. Level 7 therefore gets the same seeds with --levels 7 as with --levels 1-10.
        setup.seed = bot::gameSeed(o.seed, jobs[j].level, jobs[j].policy, jobs[j].game);
        setup.maxGameSeconds = o.maxGameSeconds;
        setup.draw = o.draw;
        const bot::GameResult r = o.onModel ? bot::playOnModel(setup) : bot::playGame(setup);
        char head[256];
        // parseResult() reads these fields back in this order, so the two must change together.
        // Seventeen significant digits bring a double back exactly. The problem text goes last
        // because it may contain spaces.
        std::snprintf(head, sizeof head, "%zu %d %d %d %d %d %d %d %.17g %.17g ", j, r.loaded,
                      r.hung, r.won, r.movesLeft, r.score, r.stars, r.movesPlayed, r.gameSeconds,
                      r.cpuSeconds);
        const std::string line = head + oneLine(r.problem) + "\n";
        std::size_t done = 0;
        // write may take only part of the line, so it goes on from the first byte not yet sent.
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }
}

// Reads back a line made by runWorker(); false if a number is missing or malformed. The flags
// travel as 0 or 1, hence the ints. When the problem is empty nothing is left for getline and
// r.problem keeps its value, so the caller passes a fresh r for each line.
bool parseResult(const std::string& line, std::size_t& job, bot::GameResult& r) {
    std::istringstream in(line);
    int loaded = 0, hung = 0, won = 0;
    if (!(in >> job >> loaded >> hung >> won >> r.movesLeft >> r.score >> r.stars >>
          r.movesPlayed >> r.gameSeconds >> r.cpuSeconds)) {
        return false;
    }
    r.loaded = loaded != 0;
    r.hung = hung != 0;
    r.won = won != 0;
    std::getline(in >> std::ws, r.problem);
    return true;
}

void drawProgress(std::size_t done, std::size_t total) {
    constexpr int kBar = 40;
    // Multiplying before dividing keeps the whole-number arithmetic useful: 5 of 20 games gives 40
    // * 5 / 20 = 10 marks, where 5 / 20 first would give 0. With no games the bar is full, which
    // also avoids dividing by zero.
    const int filled = total ? static_cast<int>(kBar * done / total) : kBar;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu games", std::string(filled, '#').c_str(),
                 std::string(kBar - filled, '.').c_str(), done, total);
    std::fflush(stderr);
}

// The CPU per game of each policy, when more than one played: "greedy 1.2 ms, ...; ".
std::string cpuPerPolicy(const std::vector<bot::Policy>& policies, const std::vector<Job>& jobs,
                         const std::vector<bot::GameResult>& results) {
    if (policies.size() < 2) {
        return "";
    }
    std::string text;
    for (bot::Policy p : policies) {
        double cpu = 0;
        int games = 0;
        // results[j] belongs to jobs[j], so the policy is looked up in one vector and the time in
        // the other. Two games of 0.001 s and 0.003 s give 2.0 ms.
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            if (jobs[j].policy == p) {
                cpu += results[j].cpuSeconds;
                ++games;
            }
        }
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.1f ms", text.empty() ? "" : ", ",
                      bot::policyName(p), games > 0 ? 1000.0 * cpu / games : 0.0);
        text += part;
    }
    return text + " CPU per game; ";
}

// Replaces whatever the file held. A failed open leaves the stream in a failed state, which the
// returned value shows, so the open has no check of its own.
bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    engine::keepBigBuffersOutOfTheHeap();
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // the value as an option of its own. False when the option is the last argument.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (arg == "--levels") {
            if (!value(v) || !parseLevels(v, o.firstLevel, o.lastLevel)) {
                return usage("--levels needs A-B or N, level numbers from 1 to 192");
            }
        } else if (arg == "--level-dir") {
            if (!value(o.levelDir) || !fs::is_directory(o.levelDir)) {
                return usage("--level-dir needs an existing folder");
            }
        } else if (arg == "--games") {
            if (!value(v) || !toInt(v, 1, kMostGames, n)) {
                return usage("--games needs a number from 1 to 1000");
            }
            o.games = static_cast<int>(n);
        } else if (arg == "--policy") {
            if (!value(v)) {
                return usage("--policy needs greedy, random, player, search, both or all");
            }
            if (!parsePolicies(v, o.policies)) {
                return usage("--policy needs greedy, random, player, search (or a list of them "
                             "with commas), both or all, not \"" +
                             v + "\"");
            }
        } else if (arg == "--budget") {
            if (!value(v) || !toInt(v, 1, 100000, n)) {
                return usage("--budget needs a number of rollouts 1 or more");
            }
            o.search.budget = static_cast<int>(n);
        } else if (arg == "--strength") {
            if (!value(v) || !toFraction(v, o.search.strength)) {
                return usage("--strength needs a number from 0 to 1");
            }
        } else if (arg == "--jobs") {
            if (!value(v) || !toInt(v, 1, 256, n)) {
                return usage("--jobs needs a number from 1 to 256");
            }
            o.jobs = static_cast<int>(n);
        } else if (arg == "--seed") {
            // The upper limit is the largest value a std::uint32_t holds, so the cast below loses
            // nothing.
            if (!value(v) || !toInt(v, 0, 4294967295L, n)) {
                return usage("--seed needs a number from 0 to 4294967295");
            }
            o.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--out") {
            if (!value(o.out)) {
                return usage("--out needs a folder");
            }
        } else if (arg == "--max-game-seconds") {
            if (!value(v) || !toInt(v, 1, 1000000, n)) {
                return usage("--max-game-seconds needs a number of seconds");
            }
            o.maxGameSeconds = static_cast<double>(n);
        } else if (arg == "--draw") {
            o.draw = true;
        } else if (arg == "--engine") {
            if (!value(v) || (v != "game" && v != "model")) {
                return usage("--engine needs game or model");
            }
            o.onModel = v == "model";
        } else {
            return usage("unknown argument \"" + arg + "\"");
        }
    }

    std::vector<int> levels;
    for (int l = o.firstLevel; l <= o.lastLevel; ++l) {
        levels.push_back(l);
    }
    // The order is level, then policy, then game, and bot::summarise() relies on it, as it gets
    // only the levels, policies, game count and results. With levels 1-2, both policies and 20
    // games, level 2, random, game 3 is at 40 + 20 + 3 = 63.
    std::vector<Job> jobs;
    for (int level : levels) {
        for (bot::Policy p : o.policies) {
            for (int g = 0; g < o.games; ++g) {
                jobs.push_back({level, p, g});
            }
        }
    }
    // More workers than games would start only to find the list used up.
    o.jobs = std::min<int>(o.jobs, static_cast<int>(jobs.size()));

    std::error_code ec;
    // The error code overload keeps a failure from throwing. The folder test below decides, so a
    // folder that already exists is fine.
    fs::create_directories(o.out, ec);
    if (!fs::is_directory(o.out)) {
        return usage("cannot make the output folder " + o.out);
    }

    // One process per worker: the game keeps its state in process-wide statics.
    std::cout.flush();
    // Text still buffered at the fork would be copied into each child and could be printed more
    // than once.
    std::cerr.flush();
    std::vector<pid_t> workers;
    std::vector<int> fds;
    // Ordinary memory would be copied at the fork, giving each worker a private counter and every
    // game as many players as there are workers. The shared mapping and its starting 0 must
    // therefore come before the first fork.
    void* shared = ::mmap(nullptr, sizeof(std::size_t), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::cerr << "isles-bot: cannot map the workers' shared queue\n";
        return 1;
    }
    auto* nextJob = static_cast<std::size_t*>(shared);
    *nextJob = 0;
    for (int w = 0; w < o.jobs; ++w) {
        int p[2];
        if (::pipe(p) != 0) {
            std::cerr << "isles-bot: cannot make a pipe for worker " << w << "\n";
            return 1;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::cerr << "isles-bot: cannot start worker " << w << "\n";
            return 1;
        }
        if (pid == 0) {
            ::close(p[0]);
            // The fork also copied the read ends of the earlier workers' pipes, which this worker
            // has no use for. Their write ends were already closed in the parent.
            for (int fd : fds) {
                ::close(fd);
            }
            runWorker(o, jobs, nextJob, p[1]);
            ::close(p[1]);
            // _exit skips the exit handlers and static destructors inherited from the parent, and
            // with them the flushing of C streams, so that is done by hand.
            std::fflush(nullptr);
            ::_exit(0);
        }
        ::close(p[1]);
        // The parent has just closed its copy of the write end; while that stayed open, the pipe
        // would never report its end and the read loop below would not finish. workers, fds and
        // pending share one index per worker.
        workers.push_back(pid);
        fds.push_back(p[0]);
    }

    const bool progress = ::isatty(2) != 0;
    std::vector<bot::GameResult> results(jobs.size());
    // Tells a game that reported from one whose entry in results is still the default.
    std::vector<bool> got(jobs.size(), false);
    std::size_t done = 0;
    std::vector<std::string> pending(fds.size());
    std::size_t open = fds.size();
    if (progress) {
        drawProgress(0, jobs.size());
    }
    while (open > 0) {
        std::vector<pollfd> polls;
        // Rebuilt in the order of fds, so polls[k] answers for fds[k]. A finished worker's entry
        // is -1, which poll ignores.
        for (int fd : fds) {
            polls.push_back({fd, POLLIN, 0});
        }
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k] < 0 || !(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            char buf[4096];
            const ssize_t n = ::read(fds[k], buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[k]);
                fds[k] = -1;
                --open;
                continue;
            }
            // A read can end in the middle of a line, so the bytes gather here and only complete
            // lines are parsed. A worker that dies halfway through a line leaves a piece that is
            // never parsed, and its game counts as not reported.
            pending[k].append(buf, static_cast<std::size_t>(n));
            std::size_t eol;
            while ((eol = pending[k].find('\n')) != std::string::npos) {
                std::size_t job = 0;
                bot::GameResult r;
                // The index comes from text, so it is checked before it is used to address the
                // vectors.
                if (parseResult(pending[k].substr(0, eol), job, r) && job < jobs.size()) {
                    results[job] = r;
                    got[job] = true;
                    ++done;
                }
                pending[k].erase(0, eol + 1);
            }
            if (progress) {
                drawProgress(done, jobs.size());
            }
        }
    }
    if (progress) {
        std::fprintf(stderr, "\n");
    }
    // By now the pipes have been read, so no worker is stuck on a full pipe while the parent waits
    // for it. A worker killed by a signal fails WIFEXITED, one that left with another code fails
    // the second test.
    for (std::size_t w = 0; w < workers.size(); ++w) {
        int status = 0;
        ::waitpid(workers[w], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "isles-bot: worker " << w << " ended abnormally (status " << status
                      << ")\n";
        }
    }
    ::munmap(shared, sizeof(std::size_t));
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (!got[j]) {
            results[j].hung = true;
            results[j].problem =
                "level " + std::to_string(jobs[j].level) + " game " + std::to_string(jobs[j].game) +
                " (" + bot::policyName(jobs[j].policy) + "): the worker playing it crashed";
        }
    }

    bot::Report report = bot::summarise(levels, o.policies, o.games, results);
    report.search = o.search;
    const fs::path out(o.out);
    // A JSON file that fails skips the CSV, but the chart is tried either way.
    bool written = writeFile(out / "report.json", bot::toJson(report)) &&
                   writeFile(out / "report.csv", bot::toCsv(report));
    std::string chartError;
    if (!bot::drawChart(report, (out / "chart.png").string(), chartError)) {
        std::cerr << "isles-bot: cannot write " << (out / "chart.png").string() << ": "
                  << chartError << "\n";
        written = false;
    }
    for (const std::string& p : report.problems) {
        std::cerr << "isles-bot: " << p << "\n";
    }
    // Without games in the report the average below would divide by zero.
    if (report.games > 0) {
        std::fprintf(stderr,
                     "isles-bot: %d games, %.1f ms CPU per game, %.0f game seconds per CPU "
                     "second; %s%s %s\n",
                     report.games, 1000.0 * report.totalCpuSeconds / report.games,
                     report.totalCpuSeconds > 0 ? report.totalGameSeconds / report.totalCpuSeconds
                                                : 0.0,
                     cpuPerPolicy(o.policies, jobs, results).c_str(),
                     written ? "report in" : "no report written to", o.out.c_str());
    }
    if (!written) {
        return 1;
    }
    // A complete report still ends in 1 when it lists problems, so a script can tell from the exit
    // code alone.
    return report.problems.empty() ? 0 : 1;
}
