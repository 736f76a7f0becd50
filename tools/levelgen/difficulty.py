"""Measures every level with the bot and writes docs/difficulty.csv, docs/difficulty.png
and the island tables of docs/levels.md (band, measured rates and idea of each level).

    tools/levelgen/difficulty.py [--bot build/bin/isles-bot] [--games 200] [--jobs 8]
                                 [--seed 1] [--fresh-seeds A,B] [--engine model|game]
                                 [--budget N] [--strength S] [--report DIR]

Bands are set on the player model. The tuning seed (--seed) is played with all four
policies (greedy, random, the player model and the search bot); two fresh seeds, drawn
from the clock unless given, are played again with greedy, random and the player model,
so a level is only inside its band when it is for seeds nobody tuned for. --report DIR
reads the bot reports of an earlier run (DIR/seed-S) instead of playing again, and
with --replay LEVELS plays those levels again on each of its seeds first.
"""

import argparse
import csv
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import chart  # noqa: E402
import levelgen  # noqa: E402

LEVELS = 192
TABLE_BEGIN = "<!-- island tables: written by tools/levelgen/difficulty.py -->"
TABLE_END = "<!-- end of island tables -->"
TUNED = "greedy,random,player,search"
FRESH = "greedy,random,player"


def bot_command(a, levels, seed, policies, out):
    """The isles-bot command line that plays `levels` ("A-B") into `out`."""
    cmd = [a.bot, "--level-dir", os.path.join(ROOT, "levels"), "--levels", levels,
           "--games", str(a.games), "--policy", policies, "--jobs", str(a.jobs), "--seed",
           str(seed), "--engine", a.engine, "--out", out]
    if a.budget is not None:
        cmd += ["--budget", str(a.budget)]
    if a.strength is not None:
        cmd += ["--strength", str(a.strength)]
    return cmd


def run_bot(a, seed, policies, out):
    cmd = bot_command(a, "1-%d" % LEVELS, seed, policies, out)
    print("difficulty: " + " ".join(cmd), file=sys.stderr)
    status = subprocess.call(cmd)
    if status != 0:
        sys.exit("difficulty: the bot exited with status %d" % status)


def replay(a, seed, policies, out):
    """Plays some levels again and puts their lines in place of the old ones in
    out/report.csv (after a level file changed, or the rules did)."""
    with open(os.path.join(out, "report.csv")) as f:
        lines = f.read().splitlines()
    fresh = {}
    for part in a.replay.split(","):
        first, _, last = part.partition("-")
        again = out + "-replay-%s" % part
        cmd = bot_command(a, "%s-%s" % (first, last or first), seed, policies, again)
        print("difficulty: " + " ".join(cmd), file=sys.stderr)
        if subprocess.call(cmd) != 0:
            sys.exit("difficulty: the bot failed on a replay")
        with open(os.path.join(again, "report.csv")) as f:
            for line in f.read().splitlines()[1:]:
                level, policy = line.split(",")[:2]
                fresh[(level, policy)] = line
    kept = [lines[0]] + [fresh.pop(tuple(l.split(",")[:2]), l) for l in lines[1:]]
    if fresh:
        sys.exit("difficulty: the replay played lines the report does not have")
    with open(os.path.join(out, "report.csv"), "w") as f:
        f.write("\n".join(kept) + "\n")


def read_report(folder):
    rates = {}
    with open(os.path.join(folder, "report.csv")) as f:
        for row in csv.DictReader(f):
            rates.setdefault(int(row["level"]), {})[row["policy"]] = row
    return rates


def rate(rates, level, policy):
    return float(rates.get(level, {}).get(policy, {}).get("win_rate", 0))


def in_band(level, player_rates):
    lo, hi = levelgen.band_of(level)
    return all(lo <= r <= hi for r in player_rates)


def write_csv(runs, seeds, path):
    # The first sixteen columns keep their order and meaning (the band is now the
    # player model's, and in_band asks it of every seed); the fresh seeds' rates follow.
    fields = ["level", "island", "tier", "band_low", "band_high", "greedy_win_rate",
              "random_win_rate", "greedy_games", "random_games", "greedy_mean_moves_left",
              "greedy_mean_score", "in_band", "player_win_rate", "search_win_rate",
              "player_games", "search_games"]
    for s in seeds[1:]:
        fields += ["player_win_rate_seed_%d" % s, "greedy_win_rate_seed_%d" % s,
                   "random_win_rate_seed_%d" % s]
    tuned = runs[seeds[0]]
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(fields)
        for level in range(1, LEVELS + 1):
            lo, hi = levelgen.band_of(level)
            g = tuned.get(level, {}).get("greedy", {})
            p = tuned.get(level, {}).get("player", {})
            s = tuned.get(level, {}).get("search", {})
            players = [rate(runs[x], level, "player") for x in seeds]
            row = [level, (level - 1) // 48 + 1, levelgen.tier_of(level), lo, hi,
                   "%.2f" % rate(tuned, level, "greedy"), "%.2f" % rate(tuned, level, "random"),
                   g.get("games", 0), tuned.get(level, {}).get("random", {}).get("games", 0),
                   "%.2f" % float(g.get("mean_moves_left", 0)),
                   "%.0f" % float(g.get("mean_score", 0)),
                   "yes" if in_band(level, players) else "no",
                   "%.2f" % rate(tuned, level, "player"), "%.2f" % rate(tuned, level, "search"),
                   p.get("games", 0), s.get("games", 0)]
            for x in seeds[1:]:
                row += ["%.2f" % rate(runs[x], level, pol) for pol in ("player", "greedy", "random")]
            w.writerow(row)


def write_png(rates, path):
    width, height = 1560, 520
    left, right, top, bottom = 60, 20, 40, 60
    c = chart.Canvas(width, height)
    plot_w, plot_h = width - left - right, height - top - bottom
    step = plot_w / LEVELS

    def x_of(level):
        return int(left + (level - 0.5) * step)

    def y_of(rate):
        return int(top + plot_h * (1 - rate))

    shades = [(244, 248, 255), (255, 248, 238), (242, 252, 242), (250, 242, 252)]
    for island in range(4):
        c.rect(int(left + island * 48 * step), top, int(left + (island + 1) * 48 * step),
               top + plot_h, shades[island])
        c.text(int(left + (island * 48 + 19) * step), top - 22, "ISLAND %d" % (island + 1))
    for level in range(1, LEVELS + 1):
        lo, hi = levelgen.band_of(level)
        c.rect(x_of(level) - int(step / 2) + 1, y_of(hi), x_of(level) + int(step / 2),
               y_of(lo), (205, 215, 205))
    for tick in range(0, 101, 10):
        y = y_of(tick / 100)
        c.rect(left - 6, y, left, y + 1, (0, 0, 0))
        c.rect(left, y, left + plot_w, y + 1, (225, 225, 225) if tick % 50 else (170, 170, 170))
        c.text(8, y - 5, "%d%%" % tick)
    c.rect(left, top + plot_h, left + plot_w, top + plot_h + 2, (0, 0, 0))
    c.rect(left - 2, top, left, top + plot_h, (0, 0, 0))
    for level in range(12, LEVELS + 1, 12):
        c.text(x_of(level) - 8, top + plot_h + 10, str(level))
    lines = (("random", (230, 120, 20)), ("greedy", (30, 80, 200)), ("player", (40, 150, 60)),
             ("search", (140, 40, 150)))
    for policy, colour in lines:
        if not any(policy in rates.get(n, {}) for n in range(1, LEVELS + 1)):
            continue
        points = [(x_of(n), y_of(float(rates.get(n, {}).get(policy, {}).get("win_rate", 0))))
                  for n in range(1, LEVELS + 1)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, y0, x1, y1, colour)
        for x, y in points:
            c.rect(x - 2, y - 2, x + 3, y + 3, colour)
    legend = (("GREEDY", (30, 80, 200)), ("RANDOM", (230, 120, 20)),
              ("PLAYER MODEL", (40, 150, 60)), ("SEARCH", (140, 40, 150)))
    x = left
    for name, colour in legend:
        c.rect(x, height - 26, x + 20, height - 20, colour)
        c.text(x + 28, height - 30, name)
        x += 28 + 8 * len(name) + 30
    c.rect(x, height - 30, x + 20, height - 16, (205, 215, 205))
    c.text(x + 28, height - 30, "PLAYER MODEL BAND")
    c.text(x + 28 + 8 * 17 + 60, height - 30, "WIN RATE BY LEVEL")
    c.save(path)


def pct(x):
    return "%d" % round(x * 100)


def figures(levels):
    """The board and reservoir counts, and the reservoir masks in use."""
    st = levelgen.stats(levels)
    masks = {}
    for n, d in levels.items():
        depth = tuple(sum(d["a"][r][c] for r in range(8, 16)) for c in range(8))
        masks.setdefault(depth, []).append(n)
    features = {}
    for n, _, _, lv in levelgen.build_all(levelgen.load_tuning()):
        for note in lv.shape_notes:
            key = note.split(" cut ")[0] if "corners" in note else note
            features[key] = features.get(key, 0) + 1
    out = ["%d levels, %d distinct boards (board, blockers and gap; %d levels share one), "
           "%d distinct visible board shapes, %d levels on the plain full board (%d of them "
           "hand-made), %d reservoir masks (%d levels with the full reservoir)." % (
               len(levels), st["distinct boards"], st["shared boards"], st["board shapes"],
               st["on the full board"], sum(1 for n in range(1, 11) if all(
                   v != 0 for row in levels[n]["a"][:8] for v in row)),
               st["reservoir masks"], st["full reservoir"]), "",
           "Board features of the generated levels (a shape has one to three): " +
           ", ".join("%s %d" % (k, v) for k, v in sorted(features.items(), key=lambda kv: -kv[1])) + ".",
           "", "| reservoir depth by column | levels |", "|---|---|"]
    for depth, ns in sorted(masks.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        shown = ", ".join(str(n) for n in ns[:12]) + (" and %d more" % (len(ns) - 12) if len(ns) > 12 else "")
        out.append("| %s | %s |" % (" ".join(str(x) for x in depth), shown))
    return out


def island_tables(runs, seeds):
    levels = levelgen.read_levels(os.path.join(ROOT, "levels"))
    ideas = {n: idea for n, _, idea in levelgen.FIRST_TEN}
    for n, _, tier, lv in levelgen.build_all(levelgen.load_tuning()):
        ideas[n] = levelgen.idea_of(lv, tier)
    tuned = runs[seeds[0]]
    out = ["Seeds: %s (the tuning seed first; the others fresh for this run). Rates in %%, "
           "%s games per level and policy and seed; \"player\" is the player model on each "
           "seed, the band its band." % (", ".join(str(x) for x in seeds),
                                         tuned.get(1, {}).get("player", {}).get("games", "?")), ""]
    out += figures(levels)
    for island in range(4):
        out += ["", "### Island %d" % (island + 1), "",
                "| level | tier | band | player (%s) | greedy | search | random | moves | idea |" %
                " / ".join("seed %d" % x for x in seeds), "|---|---|---|---|---|---|---|---|---|"]
        for n in range(island * 48 + 1, island * 48 + 49):
            lo, hi = levelgen.band_of(n)
            players = [rate(runs[x], n, "player") for x in seeds]
            mark = "" if in_band(n, players) else " (out)"
            d = levels[n]
            out.append("| %d | %s | %s-%s | %s%s | %s | %s | %s | %d | %s |" % (
                n, levelgen.tier_of(n), pct(lo), pct(hi), " / ".join(pct(p) for p in players), mark,
                pct(rate(tuned, n, "greedy")), pct(rate(tuned, n, "search")),
                pct(rate(tuned, n, "random")), d["move"], ideas[n]))
    return "\n".join(out)


def write_table(doc, runs, seeds):
    with open(doc) as f:
        text = f.read()
    if TABLE_BEGIN not in text or TABLE_END not in text:
        sys.exit("difficulty: %s lacks the island table markers" % doc)
    head, rest = text.split(TABLE_BEGIN, 1)
    _, tail = rest.split(TABLE_END, 1)
    with open(doc, "w") as f:
        f.write(head + TABLE_BEGIN + "\n" + island_tables(runs, seeds) + "\n" + TABLE_END + tail)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bot", default=os.path.join(ROOT, "build", "bin", "isles-bot"))
    ap.add_argument("--games", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--seed", type=int, default=1, help="the tuning seed")
    ap.add_argument("--fresh-seeds", help="two seeds for the fresh runs (default: from the clock)")
    ap.add_argument("--engine", choices=("model", "game"), default="model",
                    help="play on the level model (fast; the default) or through the game")
    ap.add_argument("--budget", type=int, help="the search's rollouts per move")
    ap.add_argument("--strength", type=float, help="the player model's strength, 0 to 1")
    ap.add_argument("--report", help="read DIR/seed-S/report.csv instead of running the bot")
    ap.add_argument("--replay", metavar="LEVELS",
                    help="with --report: play these levels again (e.g. 18,144-146) on every "
                         "seed of the report and put their lines in its reports")
    a = ap.parse_args()
    if a.fresh_seeds:
        fresh = [int(x) for x in a.fresh_seeds.split(",")]
    elif a.report:
        fresh = sorted(int(d[5:]) for d in os.listdir(a.report)
                       if d.startswith("seed-") and int(d[5:]) != a.seed)
    else:
        clock = int(time.time())
        fresh = [1000 + clock % 9000, 1000 + (clock // 9000) % 9000]
    seeds = [a.seed] + fresh
    folder = a.report or tempfile.mkdtemp(prefix="isles-difficulty-")
    runs = {}
    for s in seeds:
        out = os.path.join(folder, "seed-%d" % s)
        if not a.report:
            run_bot(a, s, TUNED if s == a.seed else FRESH, out)
        elif a.replay:
            replay(a, s, TUNED if s == a.seed else FRESH, out)
        runs[s] = read_report(out)
    docs = os.path.join(ROOT, "docs")
    write_csv(runs, seeds, os.path.join(docs, "difficulty.csv"))
    write_png(runs[a.seed], os.path.join(docs, "difficulty.png"))
    write_table(os.path.join(docs, "levels.md"), runs, seeds)
    outside = [n for n in range(1, LEVELS + 1)
               if not in_band(n, [rate(runs[x], n, "player") for x in seeds])]
    print("difficulty: seeds %s; %d levels outside their band on some seed%s; wrote "
          "docs/difficulty.csv, docs/difficulty.png and the tables of docs/levels.md" % (
              ",".join(str(x) for x in seeds), len(outside),
              (" (" + " ".join(str(n) for n in outside) + ")") if outside else ""), file=sys.stderr)


if __name__ == "__main__":
    main()
