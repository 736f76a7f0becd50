#!/usr/bin/env python3
"""A rough first pass at a level's difficulty while designing: plays levels through the
scenario runner (isles-sim, driven line by line over a pipe) with a simple greedy
chooser and prints the share of games won. It is a design aid only; the numbers in
docs/difficulty.csv come from the game's bot (isles-bot).

    tools/levelgen/quickplay.py [--sim build/bin/isles-sim] [--games 20] LEVEL...
"""

import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

DIRS = {(0, 1): "right", (0, -1): "left", (1, 0): "up", (-1, 0): "down"}


def line_len(col, r, c, dr, dc):
    v = col[r][c]
    n = 0
    rr, cc = r + dr, c + dc
    while 0 <= rr < 8 and 0 <= cc < 8 and col[rr][cc] == v:
        n += 1
        rr += dr
        cc += dc
    return n


def gain(cells, targets, r0, c0, r1, c1):
    a, b = cells[r0][c0], cells[r1][c1]
    for p in (a, b):
        if not p[4] or p[0] < 1 or p[2] < 0 or p[3] != 0:
            return None
    if a[0] == 12 or b[0] == 12:
        if a[0] >= 6 and a[0] <= 8 or b[0] >= 6 and b[0] <= 8:
            return None
        return 30 + (20 if a[1] and b[1] else 0)
    if a[1] and b[1]:
        return 40
    col = [[cells[r][c][0] if cells[r][c][4] else -9 for c in range(8)] for r in range(8)]
    col[r0][c0], col[r1][c1] = col[r1][c1], col[r0][c0]
    wanted = {k for k, left in targets if left > 0}
    total = 0
    for (r, c) in ((r0, c0), (r1, c1)):
        v = col[r][c]
        if v < 1 or v > 5:
            continue
        h = line_len(col, r, c, 0, 1) + line_len(col, r, c, 0, -1) + 1
        w = line_len(col, r, c, 1, 0) + line_len(col, r, c, -1, 0) + 1
        n = (h if h >= 3 else 0) + (w if w >= 3 else 0)
        if n == 0:
            continue
        total += n
        if h >= 4 or w >= 4 or (h >= 3 and w >= 3):
            total += 6
        if v in wanted:
            total += 2 * n
        # Clearing low on the board brings items and cascades down.
        total += (8 - r) * 0.3
    return total if total > 0 else None


def won(d):
    if d["score"] < d["target"]:
        return False
    return all(t is None or t[1] <= 0 for t in d["targets"])


def play(args):
    sim, level, seed = args
    p = subprocess.Popen([sim, "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def ask(lines):
        p.stdin.write("".join(l + "\n" for l in lines) + "dump\n")
        p.stdin.flush()
        return json.loads(p.stdout.readline())

    try:
        d = ask(["seed %d" % seed, "level %d" % level, "wait 3.5", "settle"])
        for _ in range(400):
            if won(d):
                return 1
            if d["moves"] <= 0 or not d["active"]:
                return 0
            cells, targets = d["cells"], [t for t in d["targets"] if t]
            best, move = None, None
            for r in range(8):
                for c in range(8):
                    for (dr, dc) in ((0, 1), (1, 0)):
                        r1, c1 = r + dr, c + dc
                        if r1 > 7 or c1 > 7:
                            continue
                        g = gain(cells, targets, r, c, r1, c1)
                        if g is not None and (best is None or g > best):
                            best, move = g, (r, c, DIRS[(dr, dc)])
            if move is None:
                d = ask(["wait 3", "settle"])
                continue
            d = ask(["swipe %d %d %s" % move, "wait 0.5", "settle", "wait 0.3", "settle"])
        return 0
    except (json.JSONDecodeError, BrokenPipeError, KeyError):
        return -1
    finally:
        try:
            p.stdin.close()
        except BrokenPipeError:
            pass
        p.kill()
        p.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sim", default="build/bin/isles-sim")
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--json", action="store_true")
    ap.add_argument("levels", nargs="+")
    a = ap.parse_args()
    levels = []
    for spec in a.levels:
        if "-" in spec:
            lo, hi = spec.split("-")
            levels += list(range(int(lo), int(hi) + 1))
        else:
            levels.append(int(spec))
    jobs = [(a.sim, n, s) for n in levels for s in range(1, a.games + 1)]
    with ProcessPoolExecutor(a.jobs) as ex:
        results = list(ex.map(play, jobs, chunksize=4))
    out = {}
    for (sim, n, s), r in zip(jobs, results):
        out.setdefault(n, []).append(r)
    if a.json:
        print(json.dumps({n: sum(1 for r in v if r == 1) / len(v) for n, v in out.items()}))
    else:
        for n in levels:
            v = out[n]
            print("%d %.2f errors=%d" % (n, sum(1 for r in v if r == 1) / len(v), v.count(-1)))


if __name__ == "__main__":
    main()
