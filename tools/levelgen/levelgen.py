#!/usr/bin/env python3
"""Writes the level files 11..192 from the island plan below.

Each level is a recipe: a board shape, a reservoir shape, the blockers it places and the
targets it asks for, and its moves and target score. Shapes and blockers come from a
random source seeded with the level number, so the same plan always writes the same
files. The written files are plain JSON that anyone may edit by hand afterwards; the
checker (isles-levelcheck) and the bot are what prove them.

    tools/levelgen/levelgen.py [--out levels] [--tuning tools/levelgen/tuning.json]

The tuning file maps level numbers to move changes found by playing the levels with
the bot (see docs/levels.md); it is applied on top of the plan.
"""

import argparse
import json
import os
import random
import sys

ROWS, VISIBLE, COLUMNS = 16, 8, 8

# --- board shapes (top row first, '1' a cell, '0' a gap) -----------------------------

SHAPES = {
    "full": ["11111111"] * 8,
    "corners": ["01111110", "11111111", "11111111", "11111111",
                "11111111", "11111111", "11111111", "01111110"],
    "diamond": ["00111100", "01111110", "11111111", "11111111",
                "11111111", "11111111", "01111110", "00111100"],
    "hourglass": ["11111111", "11111111", "01111110", "00111100",
                  "00111100", "01111110", "11111111", "11111111"],
    "band": ["11111111", "11111111", "11111111", "00000000",
             "00000000", "11111111", "11111111", "11111111"],
    "split": ["11100111", "11100111", "11100111", "11111111",
              "11111111", "11100111", "11100111", "11100111"],
    "cross": ["00111100", "00111100", "11111111", "11111111",
              "11111111", "11111111", "00111100", "00111100"],
    "ring": ["11111111", "11111111", "11111111", "11100111",
             "11100111", "11111111", "11111111", "11111111"],
    "steps": ["11110000", "11111000", "11111100", "11111110",
              "11111111", "11111111", "11111111", "11111111"],
    "towers": ["11011011", "11011011", "11111111", "11111111",
               "11111111", "11111111", "11111111", "11111111"],
    "bowl": ["11111111", "11111111", "11111111", "11111111",
             "11111111", "01111110", "00111100", "00111100"],
    "twin": ["11100111", "11100111", "11100111", "11100111",
             "11100111", "11100111", "11111111", "11111111"],
    # Narrow boards: drawn off centre in the file, moved back by "gap" (half cells).
    "seven": ["11111110"] * 8,
    "six": ["11111100"] * 8,
    "seven_diamond": ["01111100", "11111110", "11111110", "11111110",
                      "11111110", "11111110", "11111110", "01111100"],
    "six_band": ["11111100", "11111100", "11111100", "00000000",
                 "00000000", "11111100", "11111100", "11111100"],
}

# Half-cell offset that centres each narrow board.
SHAPE_GAP = {"seven": 1, "six": 2, "seven_diamond": 1, "six_band": 2}

# --- reservoir shapes: pieces waiting above each column ------------------------------

RESERVOIRS = {
    "full": [8] * 8,
    "deep_middle": [3, 4, 6, 8, 8, 6, 4, 3],
    "shallow_middle": [8, 6, 4, 3, 3, 4, 6, 8],
    "stairs": [2, 3, 4, 5, 6, 7, 8, 8],
    "comb": [8, 4, 8, 4, 8, 4, 8, 4],
    "edges_dry": [0, 6, 8, 8, 8, 8, 6, 0],
}


def shape_rows(name):
    rows = SHAPES[name]
    return [[int(ch) for ch in rows[VISIBLE - 1 - r]] for r in range(VISIBLE)]


class Level:
    def __init__(self, number, shape="full", reservoir="full"):
        self.number = number
        self.rng = random.Random(number * 7919)
        self.shape = shape
        self.gap = SHAPE_GAP.get(shape, 0)
        self.a = [[0] * COLUMNS for _ in range(ROWS)]
        cells = shape_rows(shape)
        for r in range(VISIBLE):
            self.a[r] = cells[r][:]
        depth = RESERVOIRS[reservoir]
        for c in range(COLUMNS):
            used = any(cells[r][c] for r in range(VISIBLE))
            for k in range(depth[c] if used else 0):
                self.a[VISIBLE + k][c] = 1
        self.b = [[0] * COLUMNS for _ in range(VISIBLE)]
        self.counts = [0] * 22
        self.moves = 20
        self.target = 1000

    def free_cells(self, rows=range(VISIBLE)):
        out = []
        for r in rows:
            for c in range(COLUMNS):
                if self.a[r][c] == 1 and self.b[r][c] == 0:
                    out.append((r, c))
        return out

    def place(self, n, code=None, stone=None, rows=range(VISIBLE), mirror=True):
        """Puts `n` cells of a cell code or blocker code on free cells, in mirrored
        pairs where the board allows it, so the boards look designed."""
        placed = 0
        cells = self.free_cells(rows)
        self.rng.shuffle(cells)
        for r, c in cells:
            if placed >= n:
                break
            targets = [(r, c)]
            mc = COLUMNS - 1 - c
            if mirror and placed + 2 <= n and mc != c and self.a[r][mc] == 1 and self.b[r][mc] == 0:
                targets.append((r, mc))
            for tr, tc in targets:
                if self.a[tr][tc] != 1 or self.b[tr][tc] != 0:
                    continue
                if code is not None:
                    self.a[tr][tc] = code
                if stone is not None:
                    self.b[tr][tc] = stone
                placed += 1
        return placed

    def to_json(self):
        def grid(g):
            return "[\n" + ",\n".join("    [" + ", ".join(str(v) for v in row) + "]" for row in g) + "\n  ]"
        parts = ['  "target": %d' % self.target, '  "move": %d' % self.moves]
        if self.gap:
            parts.append('  "gap": %d' % self.gap)
        parts.append('  "a": ' + grid(self.a))
        parts.append('  "target_2": [' + ", ".join(str(v) for v in self.counts) + "]")
        parts.append('  "b": ' + grid(self.b))
        return "{\n" + ",\n".join(parts) + "\n}\n"


# --- recipes ----------------------------------------------------------------------------
# Each recipe fills a level's blockers and targets for a strength s (0 gentle .. 1 the
# hardest of the game) and returns the moves it needs at a fair pace.

def colours(lv, s, k=2):
    picks = lv.rng.sample(range(5), k)
    n = int(14 + 22 * s)
    for p in picks:
        lv.counts[p] = n
    return 12 + n * 0.55 * (1 + 0.25 * (k - 1))


def specials(lv, s, kinds):
    need = 0
    for kind in kinds:
        n = {9: 2, 10: 2, 11: 2, 12: 2}[kind] + (1 if s > 0.5 and kind != 12 else 0)
        lv.counts[kind - 1] = n
        need += {9: 5, 10: 5, 11: 6, 12: 12}[kind] * (n if kind != 12 else n // 2)
    return 12 + need


def ice(lv, s, layers, cells):
    code = 1 + layers
    n = lv.place(cells, code=code)
    lv.counts[16 - 1] = n
    return 12 + n * layers * 0.55


def frozen(lv, s, cells):
    n = lv.place(cells, code=-1)
    lv.counts[15 - 1] = n
    return 10 + n * 0.8


def chains(lv, s, cells, code=-2):
    lv.place(cells, code=code)
    return 4 + cells * 0.5 * (-code - 1)


def stones(lv, s, n, strength):
    got = lv.place(n, stone=strength, rows=range(0, 6))
    lv.counts[14 - 1] = got
    return 10 + got * strength * 0.6


def badges(lv, s, n):
    got = lv.place(n, stone=30)
    lv.counts[13 - 1] = got
    return 8 + got * 1.2


def items(lv, s, kinds, extra=0):
    need = 8
    for kind in kinds:
        c = lv.rng.choice([c for c in range(COLUMNS) if lv.a[VISIBLE - 1][c] == 1 and lv.b[VISIBLE - 1][c] == 0])
        lv.a[VISIBLE - 1][c] = kind
        lv.counts[kind - 1] = 1 + extra
        need += 9 * (1 + extra)
    return need


def combo(lv, s, kind):
    lv.counts[kind - 1] = 1
    return {17: 26, 18: 28, 19: 85, 20: 30, 21: 60, 22: 60}[kind]


# --- the plan ---------------------------------------------------------------------------
# (shape, reservoir, strength, [recipe, ...]) for every level from 11. A recipe is a
# tuple: ("colours", k), ("score",), ("specials", [kinds]), ("ice", layers, cells),
# ("frozen", cells), ("chains", cells[, code]), ("stones", n, strength),
# ("badges", n), ("items", [kinds][, extra]), ("combo", kind).

H, B, N, X, C = "hard", "breather", "normal", "boss", "combination"

# Combinations the greedy bot makes only rarely: levels asking for them get many moves
# and a band of their own.
RARE_COMBOS = (19, 21, 22)


def island_one():
    return [
        # 11..16: eliminators as targets, the first score-only level, two-layer ice
        (N, "full", "full", [("specials", [9])]),
        (N, "corners", "full", [("specials", [10]), ("colours", 1)]),
        (B, "diamond", "full", [("score",)]),
        (N, "full", "full", [("ice", 1, 10)]),
        (H, "corners", "full", [("ice", 2, 8), ("colours", 1)]),
        (B, "full", "full", [("colours", 2)]),
        # 17..22: gap shapes, badges, T/L bombs
        (N, "hourglass", "full", [("colours", 2)]),
        (N, "split", "full", [("specials", [9, 10])]),
        (N, "full", "full", [("badges", 4)]),
        (H, "band", "full", [("badges", 4), ("colours", 1)]),
        (B, "cross", "full", [("score",)]),
        (N, "full", "full", [("specials", [11])]),
        # 23..28: items over gaps, first stones of strength 1 and 2
        (N, "ring", "full", [("items", [6])]),
        (H, "hourglass", "full", [("items", [6]), ("ice", 1, 8)]),
        (B, "full", "full", [("colours", 1)]),
        (N, "full", "full", [("stones", 10, 1)]),
        (N, "corners", "full", [("stones", 6, 2)]),
        (H, "split", "full", [("stones", 4, 2), ("badges", 3)]),
        # 29..34: colour bombs, frozen pieces, the first combination of two lines
        (B, "diamond", "full", [("colours", 2)]),
        (N, "full", "full", [("specials", [12])]),
        (N, "full", "full", [("frozen", 6)]),
        (H, "band", "full", [("frozen", 6), ("colours", 1)]),
        (B, "full", "full", [("score",)]),
        (N, "full", "full", [("combo", 17)]),
        # 35..40: chained pieces, a narrow board shifted by "gap", reservoir shapes
        (N, "steps", "full", [("ice", 2, 10)]),
        (H, "full", "full", [("chains", 8), ("colours", 2)]),
        (B, "seven", "full", [("colours", 1)]),
        (N, "seven", "full", [("badges", 5), ("specials", [9])]),
        (N, "full", "deep_middle", [("colours", 2)]),
        (H, "towers", "full", [("items", [6], 1), ("stones", 4, 1)]),
        # 41..48: the island's hardest stretch, a breather before its last level
        (B, "full", "full", [("specials", [10])]),
        (N, "ring", "full", [("ice", 2, 12), ("badges", 3)]),
        (H, "full", "full", [("frozen", 8), ("stones", 4, 2)]),
        (N, "hourglass", "deep_middle", [("combo", 17), ("colours", 1)]),
        (H, "corners", "full", [("items", [6, 7]), ("chains", 6)]),
        (B, "diamond", "full", [("score",)]),
        (H, "split", "full", [("ice", 2, 10), ("stones", 4, 2), ("colours", 1)]),
        (X, "full", "full", [("frozen", 8), ("badges", 4), ("specials", [11])]),
    ]


def island_two():
    return [
        # 49..54: a gentle start; three-layer ice; chains everywhere
        (B, "full", "full", [("colours", 2)]),
        (N, "corners", "full", [("ice", 3, 6)]),
        (N, "full", "shallow_middle", [("score",), ("chains", 10)]),
        (H, "diamond", "full", [("ice", 3, 8), ("colours", 1)]),
        (B, "full", "full", [("specials", [9, 10])]),
        (N, "cross", "full", [("items", [7])]),
        # 55..60: second item, the T/L bomb with a line, stones of strength 3
        (N, "full", "full", [("combo", 18)]),
        (H, "band", "full", [("items", [7], 1), ("badges", 3)]),
        (B, "seven_diamond", "full", [("colours", 2)]),
        (N, "full", "full", [("stones", 6, 3)]),
        (N, "twin", "full", [("frozen", 8)]),
        (H, "full", "stairs", [("stones", 6, 3), ("ice", 2, 6)]),
        # 61..66: colour bomb with a line, reservoir shapes
        (B, "full", "full", [("score",)]),
        (N, "full", "comb", [("colours", 3)]),
        (N, "full", "full", [("combo", 19)]),
        (H, "ring", "deep_middle", [("frozen", 8), ("badges", 4)]),
        (B, "six", "full", [("specials", [11])]),
        (N, "hourglass", "full", [("ice", 3, 10)]),
        # 67..72
        (N, "full", "full", [("specials", [12]), ("colours", 1)]),
        (H, "towers", "full", [("items", [6, 7]), ("stones", 4, 2)]),
        (B, "corners", "full", [("colours", 2)]),
        (N, "split", "edges_dry", [("chains", 10), ("specials", [9])]),
        (N, "full", "full", [("combo", 17), ("badges", 3)]),
        (H, "full", "full", [("ice", 3, 10), ("frozen", 6)]),
        # 73..78
        (B, "diamond", "full", [("score",)]),
        (N, "full", "full", [("stones", 8, 2), ("colours", 1)]),
        (N, "bowl", "full", [("items", [7])]),
        (H, "full", "stairs", [("combo", 18), ("ice", 2, 8)]),
        (B, "full", "full", [("specials", [10])]),
        (N, "cross", "full", [("badges", 5), ("frozen", 4)]),
        # 79..84
        (N, "full", "full", [("ice", 3, 12)]),
        (H, "band", "full", [("stones", 6, 3), ("colours", 2)]),
        (B, "seven", "full", [("colours", 1)]),
        (N, "full", "comb", [("combo", 19), ("colours", 1)]),
        (N, "ring", "full", [("frozen", 10)]),
        (H, "full", "full", [("items", [6, 7], 1), ("ice", 2, 8)]),
        # 85..96: the island's end
        (B, "full", "full", [("score",)]),
        (N, "twin", "full", [("badges", 6), ("stones", 4, 2)]),
        (N, "full", "deep_middle", [("specials", [9, 11])]),
        (H, "hourglass", "full", [("ice", 3, 10), ("chains", 8)]),
        (B, "corners", "full", [("colours", 2)]),
        (N, "full", "full", [("combo", 18), ("stones", 4, 2)]),
        (H, "split", "full", [("frozen", 8), ("items", [7])]),
        (N, "full", "full", [("specials", [12]), ("badges", 4)]),
        (H, "full", "stairs", [("ice", 3, 12), ("stones", 4, 3)]),
        (B, "diamond", "full", [("score",)]),
        (H, "band", "full", [("combo", 19), ("frozen", 6)]),
        (X, "full", "full", [("ice", 3, 12), ("badges", 4), ("colours", 1)]),
    ]


def island_three():
    return [
        # 97..102: layered pieces, four-layer ice
        (B, "full", "full", [("colours", 2)]),
        (N, "full", "full", [("chains", 8, -3), ("colours", 1)]),
        (N, "corners", "full", [("ice", 4, 6)]),
        (H, "diamond", "full", [("ice", 4, 8), ("chains", 6, -3)]),
        (B, "full", "full", [("score",)]),
        (N, "full", "full", [("items", [8])]),
        # 103..108: the third item, two T/L bombs together, stones of strength 4 and 5
        (N, "full", "full", [("combo", 20)]),
        (H, "ring", "full", [("items", [8], 1), ("stones", 4, 3)]),
        (B, "seven_diamond", "full", [("specials", [10])]),
        (N, "full", "full", [("stones", 6, 4)]),
        (N, "twin", "comb", [("frozen", 10), ("colours", 1)]),
        (H, "full", "full", [("stones", 6, 5), ("badges", 4)]),
        # 109..114: colour bomb with a T/L bomb
        (B, "six", "full", [("colours", 2)]),
        (N, "full", "full", [("combo", 21)]),
        (N, "hourglass", "deep_middle", [("ice", 4, 8)]),
        (H, "full", "full", [("items", [6, 8]), ("chains", 8, -3)]),
        (B, "corners", "full", [("score",)]),
        (N, "full", "stairs", [("specials", [11, 12])]),
        # 115..120
        (N, "band", "full", [("badges", 6), ("frozen", 6)]),
        (H, "full", "full", [("combo", 20), ("ice", 3, 8)]),
        (B, "full", "full", [("colours", 2)]),
        (N, "split", "full", [("stones", 6, 4), ("colours", 1)]),
        (N, "full", "edges_dry", [("ice", 4, 10)]),
        (H, "towers", "full", [("items", [7, 8]), ("frozen", 6)]),
        # 121..126
        (B, "diamond", "full", [("specials", [9])]),
        (N, "full", "full", [("combo", 21), ("colours", 1)]),
        (N, "cross", "full", [("chains", 10, -4), ("badges", 3)]),
        (H, "full", "full", [("stones", 8, 4), ("ice", 3, 8)]),
        (B, "full", "full", [("score",)]),
        (N, "ring", "comb", [("frozen", 10), ("specials", [10])]),
        # 127..132
        (N, "full", "full", [("items", [8], 1)]),
        (H, "hourglass", "full", [("ice", 4, 10), ("colours", 2)]),
        (B, "seven", "full", [("colours", 2)]),
        (N, "full", "full", [("combo", 20), ("badges", 4)]),
        (N, "twin", "full", [("stones", 6, 5)]),
        (H, "full", "deep_middle", [("chains", 8, -4), ("frozen", 6), ("colours", 1)]),
        # 133..144: the island's end
        (B, "corners", "full", [("score",)]),
        (N, "full", "full", [("specials", [9, 10, 11])]),
        (N, "bowl", "full", [("items", [6, 8])]),
        (H, "full", "full", [("combo", 21), ("ice", 3, 8)]),
        (B, "full", "full", [("colours", 1)]),
        (N, "split", "full", [("ice", 4, 10), ("badges", 3)]),
        (H, "full", "stairs", [("stones", 8, 5), ("colours", 1)]),
        (N, "band", "full", [("frozen", 8), ("chains", 4, -3)]),
        (H, "full", "full", [("items", [7, 8], 1), ("badges", 3)]),
        (B, "diamond", "full", [("score",)]),
        (H, "full", "full", [("ice", 4, 12), ("stones", 6, 4)]),
        (X, "ring", "full", [("combo", 20), ("frozen", 8), ("colours", 1)]),
    ]


def island_four():
    return [
        # 145..150: two colour bombs together, five-layer pieces
        (B, "full", "full", [("colours", 2)]),
        (N, "full", "full", [("combo", 22)]),
        (N, "corners", "full", [("chains", 8, -5), ("colours", 1)]),
        (H, "diamond", "full", [("stones", 6, 7), ("ice", 3, 6)]),
        (B, "full", "full", [("score",)]),
        (N, "full", "comb", [("items", [6, 7, 8])]),
        # 151..156
        (N, "hourglass", "full", [("ice", 4, 10), ("frozen", 4)]),
        (H, "full", "full", [("combo", 22), ("badges", 4)]),
        (B, "seven", "full", [("specials", [12])]),
        (N, "full", "full", [("stones", 6, 6), ("colours", 1)]),
        (N, "twin", "deep_middle", [("badges", 6), ("chains", 8, -3)]),
        (H, "full", "full", [("ice", 4, 12), ("stones", 4, 5)]),
        # 157..162
        (B, "corners", "full", [("colours", 2)]),
        (N, "full", "full", [("combo", 19), ("frozen", 6)]),
        (N, "ring", "full", [("items", [8], 1), ("chains", 6, -4)]),
        (H, "full", "stairs", [("specials", [9, 12]), ("ice", 3, 10)]),
        (B, "six", "full", [("score",)]),
        (N, "full", "full", [("combo", 18), ("badges", 3)]),
        # 163..168
        (N, "band", "full", [("frozen", 10), ("colours", 1)]),
        (H, "full", "full", [("stones", 8, 7), ("ice", 2, 8)]),
        (B, "full", "full", [("specials", [11])]),
        (N, "split", "comb", [("ice", 4, 10), ("chains", 6, -5)]),
        (N, "full", "full", [("combo", 22), ("colours", 1)]),
        (H, "towers", "full", [("items", [6, 8], 1), ("frozen", 6)]),
        # 169..174
        (B, "diamond", "full", [("colours", 2)]),
        (N, "full", "full", [("combo", 18), ("stones", 4, 4)]),
        (N, "cross", "full", [("badges", 5), ("ice", 3, 6)]),
        (H, "full", "full", [("stones", 6, 8), ("frozen", 6), ("colours", 1)]),
        (B, "full", "full", [("score",)]),
        (N, "hourglass", "full", [("combo", 20), ("chains", 6, -3)]),
        # 175..180
        (N, "full", "full", [("items", [7, 8], 1)]),
        (H, "ring", "full", [("ice", 4, 12), ("badges", 4)]),
        (B, "seven_diamond", "full", [("colours", 1)]),
        (N, "full", "deep_middle", [("combo", 20), ("stones", 4, 4)]),
        (N, "twin", "full", [("frozen", 10), ("specials", [10])]),
        (H, "full", "full", [("stones", 4, 9), ("chains", 6, -3)]),
        # 181..192: the last stretch of the game
        (B, "corners", "full", [("score",)]),
        (N, "full", "full", [("combo", 17), ("ice", 4, 8)]),
        (H, "band", "full", [("items", [6, 7], 1), ("stones", 4, 5)]),
        (N, "full", "stairs", [("combo", 17), ("frozen", 6)]),
        (B, "full", "full", [("colours", 2)]),
        (H, "split", "full", [("ice", 4, 12), ("stones", 6, 6), ("colours", 1)]),
        (N, "full", "full", [("combo", 18), ("badges", 4)]),
        (H, "hourglass", "full", [("frozen", 10), ("chains", 8, -5)]),
        (B, "diamond", "full", [("score",)]),
        (H, "full", "full", [("combo", 19), ("stones", 6, 7)]),
        (H, "ring", "full", [("items", [6, 7, 8], 1)]),
        (X, "full", "full", [("ice", 4, 12), ("stones", 6, 8), ("badges", 4)]),
    ]


# Slack on the fair pace of each tier: breathers are generous, bosses tight. The plan's
# greedy win-rate band of each tier (docs/levels.md) is what the tuning aims at.
SLACK = {B: 1.6, N: 1.35, H: 1.15, X: 1.1, C: 1.0}
BANDS = {B: (70, 100), N: (40, 85), H: (20, 60), X: (10, 45), C: (10, 45)}


def plan():
    out = []
    for island, levels in enumerate([island_one(), island_two(), island_three(), island_four()]):
        first = 11 if island == 0 else island * 48 + 1
        for i, entry in enumerate(levels):
            tier, shape, reservoir, recipes = entry
            if any(r[0] == "combo" and r[1] in RARE_COMBOS for r in recipes):
                tier = C
            out.append((first + i, island, tier, shape, reservoir, recipes))
    return out


def build(number, island, tier, shape, reservoir, recipes, tuning):
    lv = Level(number, shape, reservoir)
    strength = min(1.0, (number - 1) / 191.0)
    needs = []
    scoring = False
    for recipe in recipes:
        name, args = recipe[0], recipe[1:]
        if name == "score":
            scoring = True
            continue
        fn = {"colours": colours, "specials": specials, "ice": ice, "frozen": frozen,
              "chains": chains, "stones": stones, "badges": badges, "items": items,
              "combo": combo}[name]
        needs.append(fn(lv, strength, *args))
    # Targets are worked on together: the longest one sets the pace, the others add half.
    need = max(needs) + 0.5 * (sum(needs) - max(needs)) if needs else 0
    slack = SLACK[tier]
    if scoring:
        lv.moves = int(round(22 + 6 * strength))
        # A score-only level asks for a pace in points per move.
        pace = {B: 260, N: 300, H: 340, X: 360}[tier]
        lv.target = int(round(lv.moves * pace / slack / 100.0)) * 100
    else:
        lv.moves = int(round(need * slack))
        lv.target = int(round(lv.moves * 60 / 100.0)) * 100
    lv.moves = max(8, min(120, lv.moves + tuning.get(str(number), {}).get("moves", 0)))
    if not scoring:
        lv.target = int(round(lv.moves * 60 / 100.0)) * 100
    else:
        lv.target += tuning.get(str(number), {}).get("target", 0)
    # A level already at the fewest moves is made harder by asking for more pieces.
    more = tuning.get(str(number), {}).get("colour_counts", 0)
    for k in range(5):
        if lv.counts[k] > 0:
            lv.counts[k] += more
    return lv


# Levels 1 to 10 were made by hand before the generator and are kept as they are; their
# tier is the one the bot measures them in (an opening tour: breathers but for level 8).
FIRST_TEN = [
    (1, B, "tutorial: a line of three"), (2, B, "tutorial: a line of four"),
    (3, B, "tutorial: a line of five"), (4, B, "tutorial: a T or L shape"),
    (5, B, "a shaped board; two colours"), (6, B, "a narrow board moved by gap; two colours"),
    (7, B, "ice of 1 to 4 layers under 16 pieces"), (8, N, "stones and frozen pieces"),
    (9, B, "two items brought down; collect badges"), (10, B, "score only, with stones"),
]

KIND_NAMES = {9: "row eliminators", 10: "column eliminators", 11: "T/L bombs",
              12: "colour bombs", 17: "two line eliminators swapped",
              18: "T/L bomb with a line", 19: "colour bomb with a line",
              20: "two T/L bombs", 21: "colour bomb with a T/L bomb",
              22: "two colour bombs"}
CELL_NAMES = {-2: "chained", -3: "two layers over", -4: "three layers over",
              -5: "four layers over"}


def describe(recipe):
    name, args = recipe[0], recipe[1:]
    if name == "score":
        return "score only"
    if name == "colours":
        return "%d colour%s" % (args[0], "s" if args[0] > 1 else "")
    if name == "specials":
        return ", ".join(KIND_NAMES[k] for k in args[0])
    if name == "ice":
        return "ice %d layer%s on %d cells" % (args[0], "s" if args[0] > 1 else "", args[1])
    if name == "frozen":
        return "%d frozen" % args[0]
    if name == "chains":
        return "%d %s" % (args[0], CELL_NAMES[args[1] if len(args) > 1 else -2])
    if name == "stones":
        return "%d stones of %d" % (args[0], args[1])
    if name == "badges":
        return "%d badges" % args[0]
    if name == "items":
        return "item%s %s%s" % ("s" if len(args[0]) > 1 else "", "+".join(str(k) for k in args[0]),
                                " (x%d each)" % (1 + args[1]) if len(args) > 1 and args[1] else "")
    if name == "combo":
        return KIND_NAMES[args[0]]
    return name


def measured_rates(csv_path):
    """Greedy and random win rates by level from docs/difficulty.csv, if it exists."""
    rates = {}
    if not os.path.exists(csv_path):
        return rates
    with open(csv_path) as f:
        header = f.readline().strip().split(",")
        for line in f:
            row = dict(zip(header, line.strip().split(",")))
            rates[int(row["level"])] = row
    return rates


def plan_table(levels, tuning, out):
    here = os.path.dirname(os.path.abspath(__file__))
    rates = measured_rates(os.path.join(here, "..", "..", "docs", "difficulty.csv"))
    lines = ["| level | island | tier | planned greedy band | measured greedy | measured random "
             "| moves | target | board | reservoir | asks for |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    rows = [(n, 0, t, None, None, what) for n, t, what in FIRST_TEN]
    rows += [(n, i, t, shape, res, ", ".join(describe(r) for r in recipes))
             for n, i, t, shape, res, recipes in levels]
    for number, island, tier, shape, reservoir, what in rows:
        with open(os.path.join(out, "%d.json" % number)) as f:
            d = json.load(f)
        lo, hi = BANDS[tier]
        m = rates.get(number, {})
        fmt = lambda key: ("%d %%" % round(float(m[key]) * 100)) if key in m else "-"
        lines.append("| %d | %d | %s | %d-%d %% | %s | %s | %d | %d | %s | %s | %s |" % (
            number, island + 1, tier, lo, hi, fmt("greedy_win_rate"), fmt("random_win_rate"),
            d["move"], d["target"], shape or "hand-made", reservoir or "hand-made", what))
    return "\n".join(lines)


def tier_of(number):
    for n, t, _ in FIRST_TEN:
        if n == number:
            return t
    for n, island, tier, *_ in plan():
        if n == number:
            return tier
    return N


def tune(levels, rates, tuning):
    """Moves each measured level's move count towards the middle of its band: a level
    won too often loses moves, one won too rarely gains them, in steps that shrink as
    the rate nears the band."""
    for number, island, tier, shape, reservoir, recipes in levels:
        rate = rates.get(str(number))
        if rate is None:
            continue
        lo, hi = BANDS[tier]
        middle = (lo + hi) / 200.0
        inside = lo / 100.0 <= rate <= hi / 100.0
        if inside and abs(rate - middle) < 0.15:
            continue
        moves = build(number, island, tier, shape, reservoir, recipes, tuning).moves
        step = round(moves * (middle - rate) * 0.8)
        if step == 0:
            step = 1 if rate < middle else -1
        step = max(-12, min(12, step))
        entry = tuning.setdefault(str(number), {})
        entry["moves"] = entry.get("moves", 0) + step


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "levels"))
    parser.add_argument("--tuning", default=os.path.join(here, "tuning.json"))
    parser.add_argument("--tune", metavar="RATES",
                        help="a JSON object of measured greedy win rates (0..1) by level: "
                             "moves are moved towards each level's band in the tuning file")
    parser.add_argument("--plan-table", action="store_true",
                        help="print the plan as a Markdown table instead of writing files")
    args = parser.parse_args()
    tuning = {}
    if os.path.exists(args.tuning):
        with open(args.tuning) as f:
            tuning = json.load(f)
    levels = plan()
    if len(levels) != 182:
        sys.exit("levelgen: the plan has %d levels, not 182" % len(levels))
    if args.tune:
        with open(args.tune) as f:
            rates = json.load(f)
        tune(levels, rates, tuning)
        with open(args.tuning, "w") as f:
            json.dump(tuning, f, indent=1, sort_keys=True, default=int)
            f.write("\n")
        return
    if args.plan_table:
        print(plan_table(levels, tuning, args.out))
        return
    for number, island, tier, shape, reservoir, recipes in levels:
        lv = build(number, island, tier, shape, reservoir, recipes, tuning)
        with open(os.path.join(args.out, "%d.json" % number), "w") as f:
            f.write(lv.to_json())


if __name__ == "__main__":
    main()
