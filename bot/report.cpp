// Summing up the games of each level and writing them as JSON and CSV.
#include "bot/report.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace bot {

namespace {

// Turns the flat list of finished games into figures per level and policy and writes them out as
// text. summarise adds up each block of games, divides by its size and takes the 95th percentile
// of the game times; toJson and toCsv then format the Report, keeping the order in which its
// entries were appended. The JSON also carries the problem texts and, for the policies that use
// them, the search settings, which summarise does not set.
double percentile95(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    // Nearest rank: the smallest value with at least 95 % of the games at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(v.size())));
    // Ranks count from 1: 30 games give ceil(28.5) = 29, so element 28. With 10 games the rank is
    // 10, the longest game.
    return v[std::max<std::size_t>(rank, 1) - 1];
}

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

} // namespace

// Needs a record for every level, policy and game, failed ones included, since the index is not
// checked against the size of results.
Report summarise(const std::vector<int>& levels, const std::vector<Policy>& policies, int games,
                 const std::vector<GameResult>& results) {
    Report report;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t p = 0; p < policies.size(); ++p) {
            LevelStats s;
            s.level = levels[l];
            s.policy = policies[p];
            std::vector<double> seconds;
            double moves = 0, score = 0, cpu = 0;
            for (int g = 0; g < games; ++g) {
                // Levels are the outer block, then policies, then games: with 2 policies and 3
                // games, the last game of the second level's first policy is (1 * 2 + 0) * 3 + 2 =
                // 8.
                const GameResult& r = results[(l * policies.size() + p) * games + g];
                ++s.games;
                ++report.games;
                report.totalCpuSeconds += r.cpuSeconds;
                report.totalGameSeconds += r.gameSeconds;
                // A game that did not load is never counted as hung as well, so the two counts can
                // be added.
                if (!r.loaded) {
                    ++s.loadFailures;
                } else if (r.hung) {
                    ++s.hangs;
                }
                // Equal texts are listed once, in order of first appearance; a text that names its
                // seed stays separate for each seed.
                if (!r.problem.empty() && std::find(report.problems.begin(), report.problems.end(),
                                                    r.problem) == report.problems.end()) {
                    report.problems.push_back(r.problem);
                }
                s.wins += r.won ? 1 : 0;
                moves += r.movesLeft;
                score += r.score;
                cpu += r.cpuSeconds;
                s.stars[static_cast<std::size_t>(std::clamp(r.stars, 0, 3))] += 1;
                seconds.push_back(r.gameSeconds);
            }
            // Failed and hung games stay in the divisor, so they pull the win rate and the means
            // down. With no games the figures keep their zeros instead of dividing by zero.
            if (s.games > 0) {
                const double n = s.games;
                s.winRate = s.wins / n;
                s.meanMovesLeft = moves / n;
                s.meanScore = score / n;
                s.meanCpuMs = 1000.0 * cpu / n;
                double sum = 0;
                for (double x : seconds) {
                    sum += x;
                }
                s.meanGameSeconds = sum / n;
                s.p95GameSeconds = percentile95(seconds);
            }
            report.levels.push_back(s);
        }
    }
    return report;
}

std::string toJson(const Report& report) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("games");
    w.Int(report.games);
    w.Key("levels");
    w.StartArray();
    for (const LevelStats& s : report.levels) {
        w.StartObject();
        w.Key("level");
        w.Int(s.level);
        w.Key("policy");
        w.String(policyName(s.policy));
        w.Key("games");
        w.Int(s.games);
        w.Key("wins");
        w.Int(s.wins);
        w.Key("win_rate");
        // Rounded to four decimals, as in the CSV: 0.123456 becomes 1235 / 10000 = 0.1235.
        w.Double(std::round(s.winRate * 10000.0) / 10000.0);
        w.Key("mean_moves_left");
        w.Double(std::round(s.meanMovesLeft * 100.0) / 100.0);
        w.Key("mean_score");
        w.Double(std::round(s.meanScore * 10.0) / 10.0);
        w.Key("stars");
        w.StartArray();
        for (int n : s.stars) {
            w.Int(n);
        }
        w.EndArray();
        w.Key("mean_game_seconds");
        w.Double(std::round(s.meanGameSeconds * 1000.0) / 1000.0);
        w.Key("p95_game_seconds");
        w.Double(std::round(s.p95GameSeconds * 1000.0) / 1000.0);
        w.Key("load_failures");
        w.Int(s.loadFailures);
        w.Key("hangs");
        w.Int(s.hangs);
        // Written only where the settings had a say in the moves, so readers must treat both keys
        // as optional.
        if (s.policy == Policy::Search || s.policy == Policy::Player) {
            w.Key("budget");
            w.Int(report.search.budget);
        }
        if (s.policy == Policy::Player) {
            w.Key("strength");
            w.Double(report.search.strength);
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("problems");
    w.StartArray();
    for (const std::string& p : report.problems) {
        w.String(p.c_str());
    }
    w.EndArray();
    w.EndObject();
    return std::string(out.GetString()) + "\n";
}

// The header and the row below list the columns separately and must change together. No field
// needs quoting: the only text is a policy name, which holds no comma.
std::string toCsv(const Report& report) {
    std::ostringstream out;
    out << "level,policy,games,wins,win_rate,mean_moves_left,mean_score,stars_0,stars_1,"
           "stars_2,stars_3,mean_game_seconds,p95_game_seconds,load_failures,hangs\n";
    for (const LevelStats& s : report.levels) {
        out << s.level << ',' << policyName(s.policy) << ',' << s.games << ',' << s.wins << ','
            << fixed(s.winRate, 4) << ',' << fixed(s.meanMovesLeft, 2) << ','
            << fixed(s.meanScore, 1) << ',' << s.stars[0] << ',' << s.stars[1] << ',' << s.stars[2]
            << ',' << s.stars[3] << ',' << fixed(s.meanGameSeconds, 3) << ','
            << fixed(s.p95GameSeconds, 3) << ',' << s.loadFailures << ',' << s.hangs << '\n';
    }
    return out.str();
}

} // namespace bot
