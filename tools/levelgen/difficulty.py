#!/usr/bin/env python3
"""Measures every level with the bot and writes docs/difficulty.csv, docs/difficulty.png
and the plan table of docs/levels.md (planned band next to the measured rates).

    tools/levelgen/difficulty.py [--bot build/bin/isles-bot] [--games 100] [--jobs 4]
                                 [--report DIR]

It runs `isles-bot --levels 1-192 --policy both` on levels/ (or reads an existing bot
report with --report DIR), then joins the bot's per-level rates with the plan's bands.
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


def run_bot(bot, games, jobs, out):
    cmd = [bot, "--level-dir", os.path.join(ROOT, "levels"), "--levels", "1-%d" % LEVELS,
           "--games", str(games), "--policy", "both", "--jobs", str(jobs), "--out", out]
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
    fields = ["level", "island", "tier", "band_low", "band_high", "greedy_win_rate",
              "random_win_rate", "greedy_games", "random_games", "greedy_mean_moves_left",
              "greedy_mean_score", "in_band"]
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(fields)
        for level in range(1, LEVELS + 1):
            tier = levelgen.tier_of(level)
            lo, hi = levelgen.BANDS[tier]
            g = rates.get(level, {}).get("greedy", {})
            r = rates.get(level, {}).get("random", {})
            rate = float(g.get("win_rate", 0))
            w.writerow([level, (level - 1) // 48 + 1, tier, lo / 100, hi / 100,
                        "%.2f" % rate, "%.2f" % float(r.get("win_rate", 0)),
                        g.get("games", 0), r.get("games", 0),
                        "%.2f" % float(g.get("mean_moves_left", 0)),
                        "%.0f" % float(g.get("mean_score", 0)),
                        "yes" if lo / 100 <= rate <= hi / 100 else "no"])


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
    for policy, colour in (("random", (230, 120, 20)), ("greedy", (30, 80, 200))):
        points = [(x_of(n), y_of(float(rates.get(n, {}).get(policy, {}).get("win_rate", 0))))
                  for n in range(1, LEVELS + 1)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, y0, x1, y1, colour)
        for x, y in points:
            c.rect(x - 2, y - 2, x + 3, y + 3, colour)
    c.rect(left, height - 26, left + 20, height - 20, (30, 80, 200))
    c.text(left + 28, height - 30, "GREEDY WIN RATE")
    c.rect(left + 220, height - 26, left + 240, height - 20, (230, 120, 20))
    c.text(left + 248, height - 30, "RANDOM WIN RATE")
    c.rect(left + 440, height - 30, left + 460, height - 16, (205, 215, 205))
    c.text(left + 468, height - 30, "PLANNED GREEDY BAND")
    c.text(left + 760, height - 30, "LEVEL")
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
    ap.add_argument("--report", help="use this bot report folder instead of running the bot")
    a = ap.parse_args()
    folder = a.report
    if folder is None:
        folder = tempfile.mkdtemp(prefix="isles-difficulty-")
        run_bot(a.bot, a.games, a.jobs, folder)
    rates = read_report(folder)
    docs = os.path.join(ROOT, "docs")
    write_csv(rates, os.path.join(docs, "difficulty.csv"))
    write_png(rates, os.path.join(docs, "difficulty.png"))
    write_table(os.path.join(docs, "levels.md"))
    print("difficulty: wrote docs/difficulty.csv, docs/difficulty.png and the table of "
          "docs/levels.md", file=sys.stderr)


if __name__ == "__main__":
    main()
