#!/usr/bin/env python3
"""Tunes the generated levels into their bands: plays them with the player model (and
the random policy), moves each level's moves (a score-only level's target) towards the
middle of its band in tools/levelgen/tuning.json, writes the files again, and repeats.

    tools/levelgen/tune.py [--rounds 4] [--games 60] [--jobs 8] [--seed 1] [--levels A-B]

The tuning seed is --seed; the final table (difficulty.py) plays it and fresh ones.
Each round keeps what it measured (moves and rate per level) in --history, so a level
that has been measured on both sides of its aim is moved by interpolation.
"""

import argparse
import csv
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import levelgen  # noqa: E402

# Past island 1's opening the random policy, a player who swaps anything, must lose
# some games: a level it wins more than this is made tighter whatever the player does.
RANDOM_CEILING = 0.86


def measure(a, ranges, out):
    rates = {}
    for first, last in ranges:
        folder = os.path.join(out, "%d-%d" % (first, last))
        cmd = [a.bot, "--level-dir", os.path.join(ROOT, "levels"), "--levels",
               "%d-%d" % (first, last), "--games", str(a.games), "--policy", "random,player",
               "--jobs", str(a.jobs), "--seed", str(a.seed), "--engine", "model", "--out", folder]
        subprocess.check_call(cmd, stderr=subprocess.DEVNULL)
        with open(os.path.join(folder, "report.csv")) as f:
            for row in csv.DictReader(f):
                rates.setdefault(int(row["level"]), {})[row["policy"]] = float(row["win_rate"])
    return rates


def ranges_of(spec):
    """"11-192" or "12,40-44,97": the level ranges to play."""
    out = []
    for part in spec.split(","):
        first, _, last = part.partition("-")
        out.append((int(first), int(last or first)))
    return out


def aim(number):
    lo, hi = levelgen.band_of(number)
    return (lo + hi) / 2 if hi < 1.0 else max(lo + 0.06, hi - 0.04)


def next_knob(points, goal):
    """The knob value expected to give `goal`, interpolated between measured points on
    either side of it; None when there are none on one side (the caller then steps)."""
    below = [(k, r) for k, r in points if r < goal]
    above = [(k, r) for k, r in points if r >= goal]
    if below and above:
        k0, r0 = max(below, key=lambda p: p[1])
        k1, r1 = min(above, key=lambda p: p[1])
        if r1 != r0 and k0 != k1:
            return k0 + (goal - r0) * (k1 - k0) / (r1 - r0)
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bot", default=os.path.join(ROOT, "build", "bin", "isles-bot"))
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--games", type=int, default=60)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--levels", default="11-192", help="ranges, e.g. 11-192 or 12,40-44")
    ap.add_argument("--margin", type=float, default=0.03,
                    help="how far inside its band a level must measure to be left alone")
    ap.add_argument("--tuning", default=os.path.join(HERE, "tuning.json"))
    ap.add_argument("--history", default=os.path.join(tempfile.gettempdir(), "isles-tune-history.json"))
    a = ap.parse_args()
    ranges = ranges_of(a.levels)
    wanted = [n for first, last in ranges for n in range(max(first, 11), last + 1)]
    history = {}
    if os.path.exists(a.history):
        with open(a.history) as f:
            history = json.load(f)
    for rnd in range(a.rounds):
        with open(a.tuning) as f:
            tuning = json.load(f)
        built = {n: (tier, lv) for n, _, tier, lv in levelgen.build_all(tuning)}
        for n, (tier, lv) in built.items():
            with open(os.path.join(ROOT, "levels", "%d.json" % n), "w") as f:
                f.write(lv.to_json())
        out = tempfile.mkdtemp(prefix="isles-tune-")
        rates = measure(a, ranges, out)
        moved = 0
        inside = 0
        for n in wanted:
            tier, lv = built[n]
            score_only = not any(lv.counts)
            knob = lv.target if score_only else lv.moves
            player, random_rate = rates[n]["player"], rates[n]["random"]
            lo, hi = levelgen.band_of(n)
            goal = aim(n)
            points = history.setdefault(str(n), [])
            # The random policy's ceiling counts as a miss on the easy side.
            rate = max(player, goal + (random_rate - RANDOM_CEILING) * 2) \
                if random_rate > RANDOM_CEILING else player
            points.append([knob, rate if not score_only else 1 - rate])
            ok = lo + a.margin <= player <= hi - a.margin or (hi >= 1.0 and player >= lo + a.margin)
            if ok and random_rate <= RANDOM_CEILING:
                inside += 1
                continue
            entry = tuning.setdefault(str(n), {})
            if score_only:
                # A higher target is a harder level: interpolate on 1 - rate.
                guess = next_knob(points, 1 - goal)
                if guess is None:
                    guess = knob * (1 + max(-0.3, min(0.5, 1.6 * (rate - goal))))
                new = int(round(guess / 100.0)) * 100
                if new == knob:
                    new = knob + (100 if rate > goal else -100)
                entry["target"] = max(500, new)
            else:
                guess = next_knob(points, goal)
                if guess is None:
                    # A rate stuck at all or nothing says little of the distance: big steps.
                    step = knob * (goal - rate) * 1.6
                    step = max(-0.35 * knob, min(0.5 * knob, step))
                    guess = knob + step
                new = int(round(guess))
                if new == knob:
                    new = knob + (1 if rate < goal else -1)
                if new < 6:
                    entry["colour_counts"] = entry.get("colour_counts", 0) + 3
                    new = 6
                entry["moves"] = min(120, new)
            moved += 1
        with open(a.tuning, "w") as f:
            json.dump(tuning, f, indent=1, sort_keys=True)
            f.write("\n")
        with open(a.history, "w") as f:
            json.dump(history, f)
        print("tune: round %d: %d levels inside their bands, %d moved" % (rnd + 1, inside, moved),
              file=sys.stderr)
    with open(a.tuning) as f:
        tuning = json.load(f)
    for n, _, tier, lv in levelgen.build_all(tuning):
        with open(os.path.join(ROOT, "levels", "%d.json" % n), "w") as f:
            f.write(lv.to_json())


if __name__ == "__main__":
    main()
