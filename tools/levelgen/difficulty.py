#!/usr/bin/env python3
"""Measures every level with the bot and writes docs/difficulty.csv, docs/difficulty.png
and the plan table of docs/levels.md (planned band next to the measured rates).

    tools/levelgen/difficulty.py [--bot build/bin/isles-bot] [--games 100] [--jobs 4]
                                 [--seed 1] [--engine model|game] [--budget N]
                                 [--strength S] [--report DIR]

It runs `isles-bot --levels 1-192 --policy all` on levels/ (greedy, random, the player
model and the search bot; on the level model unless --engine game), or reads an existing
bot report with --report DIR, then joins the bot's per-level rates with the plan's bands.
"""

import argparse
import csv
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import chart  # noqa: E402
import levelgen  # noqa: E402

LEVELS = 192
TABLE_BEGIN = "<!-- plan table: written by tools/levelgen/difficulty.py -->"
TABLE_END = "<!-- end of plan table -->"


POLICIES = ("greedy", "random", "player", "search")


def run_bot(a, out):
    cmd = [a.bot, "--level-dir", os.path.join(ROOT, "levels"), "--levels", "1-%d" % LEVELS,
           "--games", str(a.games), "--policy", "all", "--jobs", str(a.jobs), "--seed",
           str(a.seed), "--engine", a.engine, "--out", out]
    if a.budget is not None:
        cmd += ["--budget", str(a.budget)]
    if a.strength is not None:
        cmd += ["--strength", str(a.strength)]
    print("difficulty: " + " ".join(cmd), file=sys.stderr)
    status = subprocess.call(cmd)
    if status != 0:
        sys.exit("difficulty: the bot exited with status %d" % status)


def read_report(folder):
    rates = {}
    with open(os.path.join(folder, "report.csv")) as f:
        for row in csv.DictReader(f):
            rates.setdefault(int(row["level"]), {})[row["policy"]] = row
    return rates


def write_csv(rates, path):
    # The player model's and the search bot's columns come after the first twelve, which
    # keep their order and meaning.
    fields = ["level", "island", "tier", "band_low", "band_high", "greedy_win_rate",
              "random_win_rate", "greedy_games", "random_games", "greedy_mean_moves_left",
              "greedy_mean_score", "in_band", "player_win_rate", "search_win_rate",
              "player_games", "search_games"]
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(fields)
        for level in range(1, LEVELS + 1):
            tier = levelgen.tier_of(level)
            lo, hi = levelgen.BANDS[tier]
            g = rates.get(level, {}).get("greedy", {})
            r = rates.get(level, {}).get("random", {})
            p = rates.get(level, {}).get("player", {})
            s = rates.get(level, {}).get("search", {})
            rate = float(g.get("win_rate", 0))
            w.writerow([level, (level - 1) // 48 + 1, tier, lo / 100, hi / 100,
                        "%.2f" % rate, "%.2f" % float(r.get("win_rate", 0)),
                        g.get("games", 0), r.get("games", 0),
                        "%.2f" % float(g.get("mean_moves_left", 0)),
                        "%.0f" % float(g.get("mean_score", 0)),
                        "yes" if lo / 100 <= rate <= hi / 100 else "no",
                        "%.2f" % float(p.get("win_rate", 0)), "%.2f" % float(s.get("win_rate", 0)),
                        p.get("games", 0), s.get("games", 0)])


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
        lo, hi = levelgen.BANDS[levelgen.tier_of(level)]
        c.rect(x_of(level) - int(step / 2) + 1, y_of(hi / 100), x_of(level) + int(step / 2),
               y_of(lo / 100), (205, 215, 205))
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
    c.text(x + 28, height - 30, "PLANNED GREEDY BAND")
    c.text(x + 28 + 8 * 19 + 60, height - 30, "WIN RATE BY LEVEL")
    c.save(path)


def write_table(doc):
    with open(doc) as f:
        text = f.read()
    if TABLE_BEGIN not in text or TABLE_END not in text:
        sys.exit("difficulty: %s lacks the plan table markers" % doc)
    head, rest = text.split(TABLE_BEGIN, 1)
    _, tail = rest.split(TABLE_END, 1)
    table = levelgen.plan_table(levelgen.plan(), {}, os.path.join(ROOT, "levels"))
    with open(doc, "w") as f:
        f.write(head + TABLE_BEGIN + "\n" + table + "\n" + TABLE_END + tail)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bot", default=os.path.join(ROOT, "build", "bin", "isles-bot"))
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--engine", choices=("model", "game"), default="model",
                    help="play on the level model (fast; the default) or through the game")
    ap.add_argument("--budget", type=int, help="the search's rollouts per move")
    ap.add_argument("--strength", type=float, help="the player model's strength, 0 to 1")
    ap.add_argument("--report", help="use this bot report folder instead of running the bot")
    a = ap.parse_args()
    folder = a.report
    if folder is None:
        folder = tempfile.mkdtemp(prefix="isles-difficulty-")
        run_bot(a, folder)
    rates = read_report(folder)
    docs = os.path.join(ROOT, "docs")
    write_csv(rates, os.path.join(docs, "difficulty.csv"))
    write_png(rates, os.path.join(docs, "difficulty.png"))
    write_table(os.path.join(docs, "levels.md"))
    print("difficulty: wrote docs/difficulty.csv, docs/difficulty.png and the table of "
          "docs/levels.md", file=sys.stderr)


if __name__ == "__main__":
    main()
