#!/usr/bin/env python3
"""Writes the level files 11..192 from the island plan below.

Each level is a recipe: a tier, the targets it asks for and the blocker patterns it
lays, on a board shape and a reservoir shape of its own. Shapes are cut from the full
board by a few features (corners, notches, holes, bands, towers...), blockers are laid
by pattern (walls, lanes, cages, frames, chutes for items, rings around badges), and
all of it comes from a random source seeded with the level number, so the same plan
always writes the same files. The written files are plain JSON that anyone may edit by
hand afterwards; the checker (isles-levelcheck) and the bot are what prove them.

    tools/levelgen/levelgen.py [--out levels] [--tuning tools/levelgen/tuning.json]
    tools/levelgen/levelgen.py --check-order     # mechanics arrive in order
    tools/levelgen/levelgen.py --stats           # distinct boards, shapes and masks

The tuning file holds the moves (or, for a score-only level, the target) found by
playing the levels with the player model (see docs/levels.md); it overrides the plan's
own estimate.
"""

import argparse
import json
import os
import random
import sys

ROWS, VISIBLE, COLUMNS = 16, 8, 8
LEVELS = 192

H, B, N, X = "hard", "breather", "normal", "boss"

# --- board shapes ------------------------------------------------------------------------
# A shape is an 8 x 8 grid of 0/1, row 0 the top. It starts as a full board of width 8,
# 7 or 6 (narrow boards are drawn from column 0 and centred by "gap") and features cut
# cells out of it, mirrored about the board's middle so the boards look designed.


class Shape:
    def __init__(self, width=8):
        self.w = width
        self.g = [[1 if c < width else 0 for c in range(COLUMNS)] for _ in range(VISIBLE)]
        self.notes = []

    def cut(self, r, c):
        if 0 <= r < VISIBLE and 0 <= c < self.w:
            self.g[r][c] = 0
            self.g[r][self.w - 1 - c] = 0

    def key(self):
        return tuple(tuple(row) for row in self.g)

    def cells(self):
        return sum(map(sum, self.g))


def feature(sh, name, rng):
    w = sh.w
    if name == "corners":  # triangles off the top, the bottom or all four corners
        k = rng.choice([1, 2, 2, 3])
        where = rng.choice(["top", "bottom", "four"])
        for r in range(k):
            for c in range(k - r):
                if where in ("top", "four"):
                    sh.cut(r, c)
                if where in ("bottom", "four"):
                    sh.cut(VISIBLE - 1 - r, c)
        sh.notes.append("%s corners cut %d deep" % ({"four": "all four"}.get(where, where), k))
    elif name == "notch":  # the side columns cut away for a few rows
        r0 = rng.randint(1, 4)
        h = rng.randint(2, 3)
        deep = rng.choice([1, 1, 2])
        for r in range(r0, min(VISIBLE - 1, r0 + h)):
            for c in range(deep):
                sh.cut(r, c)
        sh.notes.append("a waist cut in from both sides")
    elif name == "hole":  # a hole in the middle the pieces fall across
        hw = 2 if w % 2 == 0 else 1
        r0 = rng.randint(2, 4)
        h = rng.randint(1, 2)
        for r in range(r0, r0 + h):
            for c in range((w - hw) // 2, (w + hw) // 2):
                sh.cut(r, c)
        sh.notes.append("a hole in the middle")
    elif name == "band":  # a gap across the whole board
        r0 = rng.randint(3, 4)
        h = rng.choice([1, 1, 2])
        for r in range(r0, r0 + h):
            for c in range(w):
                sh.cut(r, c)
        sh.notes.append("cut in two by a gap band")
    elif name == "split":  # the middle columns cut from the top or the bottom
        hw = 2 if w % 2 == 0 else 1
        depth = rng.randint(2, 4)
        top = rng.random() < 0.5
        for k in range(depth):
            r = k if top else VISIBLE - 1 - k
            for c in range((w - hw) // 2, (w + hw) // 2):
                sh.cut(r, c)
        sh.notes.append("split down the middle from the %s" % ("top" if top else "bottom"))
    elif name == "towers":  # gaps between the top rows' towers
        c = rng.choice([1, 2]) if w == 8 else 1
        depth = rng.randint(2, 3)
        for r in range(depth):
            sh.cut(r, c)
        sh.notes.append("towers along the top")
    elif name == "pillars":  # single gap cells inside the board
        r = rng.randint(2, 5)
        c = rng.randint(1, 2)
        sh.cut(r, c)
        sh.cut(r + 1 if r < 5 else r - 1, c)
        sh.notes.append("gap pillars inside the board")
    elif name == "bowl":  # a bottom that narrows in steps
        k = rng.randint(2, 3)
        for r in range(k):
            for c in range(k - r):
                sh.cut(VISIBLE - 1 - r, c)
        sh.notes.append("a bowl that narrows to the bottom")
    elif name == "cross":  # square corners cut, a plus sign
        k = rng.randint(1, 2)
        for r in range(k):
            for c in range(k):
                sh.cut(r, c)
                sh.cut(VISIBLE - 1 - r, c)
        sh.notes.append("a cross")
    elif name == "steps":  # a staircase off one top corner (the one shape not mirrored)
        k = rng.randint(3, 4)
        for r in range(k):
            for c in range(w - k + r, w):
                sh.g[r][c] = 0
        sh.notes.append("a staircase off the top right")


FEATURES = ["corners", "notch", "hole", "band", "split", "towers", "pillars", "bowl", "cross"]
HINTS = {"corners": "corners", "diamond": "corners", "hourglass": "notch", "ring": "hole",
         "band": "band", "split": "split", "twin": "split", "towers": "towers",
         "bowl": "bowl", "cross": "cross", "steps": "steps"}


def make_shape(number, hint, used, salt=0):
    """A shape no earlier level has: the hint's feature, then one or two more."""
    rng = random.Random(number * 7919 + 17 + salt * 31337)
    if hint == "full":
        sh = Shape(8)
        sh.notes.append("the whole board")
        return sh
    width = {"seven": 7, "six": 6}.get(hint, 8)
    for attempt in range(400):
        sh = Shape(width)
        first = HINTS.get(hint)
        names = [first] if first else []
        extra = rng.choice([1, 1, 2]) if first else rng.choice([1, 2, 2])
        if attempt > 200:
            extra += 1
        names += rng.sample([f for f in FEATURES if f != first], extra)
        for name in names:
            feature(sh, name, rng)
        if width < 8:
            sh.notes.insert(0, "%d columns wide" % width)
        if sh.cells() < 40 or not any(sh.g[VISIBLE - 1]) or sh.key() in used:
            continue
        # Every column keeps a cell, so the board's outline stays as wide as drawn.
        if any(not any(sh.g[r][c] for r in range(VISIBLE)) for c in range(width)):
            continue
        return sh
    sys.exit("levelgen: no new shape for level %d" % number)


# --- reservoir shapes: pieces waiting above each column ------------------------------


def make_reservoir(number, hint, shape, salt=0):
    rng = random.Random(number * 104729 + 5 + salt * 31337)
    if hint == "full" and not (shape.g[0][0] and shape.g[0][shape.w - 1] and shape.g[0][1]):
        # Dry edges are fed from the side along the top row: they need it whole there.
        hint = "fed"
    if hint == "full" and rng.random() < 0.45:
        return [8] * 8, "a full reservoir"
    families = ["deep_middle", "shallow_middle", "stairs", "comb", "edges_dry", "level", "v"]
    if hint == "fed":
        families.remove("edges_dry")
    family = rng.choice(families) if hint in ("full", "fed") else hint
    if family == "deep_middle":
        lo = rng.randint(1, 4)
        d = [lo, lo + 1, rng.randint(lo + 2, 7), 8]
        return d + d[::-1], "a reservoir deep in the middle, shallow at the sides"
    if family == "shallow_middle":
        lo = rng.randint(2, 4)
        d = [8, rng.randint(lo + 2, 7), lo + 1, lo]
        return d + d[::-1], "a reservoir shallow in the middle"
    if family == "stairs":
        lo = rng.randint(1, 4)
        d = [min(8, lo + k) for k in range(8)]
        if rng.random() < 0.5:
            return d[::-1], "a reservoir in stairs, deep on the left"
        return d, "a reservoir in stairs, deep on the right"
    if family == "comb":
        lo = rng.randint(2, 5)
        d = [8, lo] * 4 if rng.random() < 0.5 else [lo, 8] * 4
        return d, "a comb of deep and shallow reservoir columns"
    if family == "edges_dry":
        k = rng.choice([1, 1, 2])
        mid = rng.randint(5, 8)
        d = [0] * k + [mid] * (8 - 2 * k) + [0] * k
        return d, "dry edge columns fed from the side"
    if family == "level":
        k = rng.randint(3, 6)
        return [k] * 8, "a shallow reservoir of %d" % k
    lo = rng.randint(1, 3)
    d = [8, 6, 4, lo] if rng.random() < 0.5 else [lo, 4, 6, 8]
    return d + d[::-1], "a reservoir in a V"


# --- the level under construction --------------------------------------------------------


class Level:
    def __init__(self, number, shape, reservoir, salt=0):
        self.number = number
        self.rng = random.Random(number * 7919 + salt * 31337)
        self.a = [[0] * COLUMNS for _ in range(ROWS)]
        for r in range(VISIBLE):
            self.a[r] = shape.g[VISIBLE - 1 - r][:]
        used = [c for c in range(COLUMNS) if any(self.a[r][c] for r in range(VISIBLE))]
        self.first, self.last = used[0], used[-1]
        self.gap = COLUMNS - 1 - self.first - self.last
        for c in used:
            for k in range(reservoir[c]):
                self.a[VISIBLE + k][c] = 1
        self.b = [[0] * COLUMNS for _ in range(VISIBLE)]
        self.counts = [0] * 22
        self.moves = 20
        self.target = 1000
        self.notes = []

    def mirror(self, c):
        return self.first + self.last - c

    def plain(self, r, c):
        return 0 <= r < VISIBLE and 0 <= c < COLUMNS and self.a[r][c] == 1 and self.b[r][c] == 0

    def centre_distance(self, r, c):
        mid = (self.first + self.last) / 2.0
        return abs(c - mid) + abs(r - 3.5)

    def lay(self, order, n, code=None, stone=None, ok=None):
        """Lays `n` cells in the pattern's order, each with its mirror cell beside it."""
        placed = []
        ok = ok or self.plain
        for r, c in order:
            for tr, tc in ((r, c), (r, self.mirror(c))):
                if len(placed) >= n or (tr, tc) in placed or not ok(tr, tc):
                    continue
                if code is not None:
                    self.a[tr][tc] = code
                if stone is not None:
                    self.b[tr][tc] = stone
                placed.append((tr, tc))
        return placed

    def visible(self):
        return [(r, c) for r in range(VISIBLE) for c in range(COLUMNS) if self.a[r][c] != 0]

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


# --- patterns: the order in which a pattern takes the board's cells ---------------------


def pattern_order(lv, name):
    cells = lv.visible()
    mid = (lv.first + lv.last) / 2.0
    left = [(r, c) for r, c in cells if c <= mid]
    edge = lambda r, c: any(not (0 <= r + dr < VISIBLE and 0 <= c + dc < COLUMNS)
                            or lv.a[r + dr][c + dc] == 0
                            for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    if name == "frame":
        return sorted([p for p in left if edge(*p)], key=lambda p: (p[0], p[1]))
    if name == "checker":
        return sorted([p for p in left if (p[0] + p[1]) % 2 == 0 and 1 <= p[0] <= 6],
                      key=lambda p: lv.centre_distance(*p))
    if name == "block":
        return sorted(left, key=lambda p: (lv.centre_distance(*p), p))
    if name == "floor":
        return sorted(left, key=lambda p: (p[0], abs(p[1] - mid)))
    if name == "roof":
        return sorted(left, key=lambda p: (-p[0], abs(p[1] - mid)))
    if name == "diagonal":
        return sorted(left, key=lambda p: (abs((mid - p[1]) - (p[0] - 1)), p[0]))
    if name == "lanes":
        lane = lv.first + 1 + lv.rng.randint(0, 1)
        return sorted(left, key=lambda p: (abs(p[1] - lane), p[0]))
    if name == "wall":
        row = lv.rng.choice([2, 3, 4])
        return sorted(left, key=lambda p: (abs(p[0] - row), -abs(p[1] - mid), p[1]))
    if name == "sides":
        return sorted(left, key=lambda p: (p[1], p[0]))
    if name == "pillars":
        # 2 x 2 blocks in the lower corners, then the next ones up.
        return sorted(left, key=lambda p: ((p[0] // 2) % 2 + (p[0] // 4), abs(p[1] - lv.first - 1.5), p))
    return sorted(left, key=lambda p: lv.centre_distance(*p))


PATTERN_WORDS = {
    "frame": "round the board's edge", "checker": "in a checker pattern",
    "block": "in a block in the middle", "floor": "along the bottom rows",
    "roof": "along the top rows", "diagonal": "in a V across the board",
    "lanes": "in two lanes down the board", "wall": "in a wall across the board",
    "sides": "up both sides", "pillars": "in pillars at the corners",
}

ICE_PATTERNS = ["frame", "checker", "block", "floor", "diagonal", "roof"]
LOCK_PATTERNS = ["wall", "sides", "floor", "checker", "pillars", "frame"]
STONE_PATTERNS = ["wall", "lanes", "pillars", "frame", "diagonal", "floor"]


# --- recipes ------------------------------------------------------------------------------
# Each recipe fills a level's blockers and targets for a strength s (0 gentle .. 1 the
# hardest of the game) and returns the moves it needs at a fair pace.


def colours(lv, s, k=2):
    picks = lv.rng.sample(range(5), k)
    n = int(14 + 22 * s)
    for p in picks:
        lv.counts[p] = n
    lv.notes.append("%d pieces of %s" % (n, "each of %d colours" % k if k > 1 else "one colour"))
    return 12 + n * 0.55 * (1 + 0.25 * (k - 1))


KIND_NAMES = {6: "item 6", 7: "item 7", 8: "item 8", 9: "row eliminators",
              10: "column eliminators", 11: "T/L bombs", 12: "colour bombs",
              17: "two line eliminators swapped", 18: "a T/L bomb swapped with a line",
              19: "a colour bomb swapped with a line", 20: "two T/L bombs swapped",
              21: "a colour bomb swapped with a T/L bomb", 22: "two colour bombs swapped"}


def specials(lv, s, kinds):
    need = 0
    for kind in kinds:
        n = {9: 2, 10: 2, 11: 2, 12: 2}[kind] + (1 if s > 0.5 and kind != 12 else 0)
        lv.counts[kind - 1] = n
        need += {9: 5, 10: 5, 11: 6, 12: 12}[kind] * (n if kind != 12 else n // 2)
        lv.notes.append("make %d %s" % (n, KIND_NAMES[kind]))
    return 12 + need


def pick(lv, choices, given):
    return given if given else lv.rng.choice(choices)


def ice(lv, s, layers, cells, pattern=None):
    pattern = pick(lv, ICE_PATTERNS, pattern)
    n = len(lv.lay(pattern_order(lv, pattern), cells, code=1 + layers))
    lv.counts[16 - 1] = n
    lv.notes.append("break %d cells of %d-layer ice laid %s" % (n, layers, PATTERN_WORDS[pattern]))
    return 12 + n * layers * 0.55


def frozen(lv, s, cells, pattern=None):
    pattern = pick(lv, LOCK_PATTERNS, pattern)
    n = len(lv.lay(pattern_order(lv, pattern), cells, code=-1))
    lv.counts[15 - 1] = n
    lv.notes.append("free %d frozen pieces laid %s" % (n, PATTERN_WORDS[pattern]))
    return 10 + n * 0.8


CHAIN_WORDS = {-2: "chained pieces", -3: "pieces under two layers",
               -4: "pieces under three layers", -5: "pieces under four layers"}


def chains(lv, s, cells, code=-2, pattern=None):
    pattern = pick(lv, LOCK_PATTERNS, pattern)
    n = len(lv.lay(pattern_order(lv, pattern), cells, code=code))
    lv.notes.append("%d %s %s stand in the way" % (n, CHAIN_WORDS[code], PATTERN_WORDS[pattern]))
    return 4 + n * 0.5 * (-code - 1)


def stone_ok(lv):
    return lambda r, c: (0 <= r < 6 and 0 <= c < COLUMNS and 1 <= lv.a[r][c] <= 5
                         and lv.b[r][c] == 0)


def stones(lv, s, n, strength, pattern=None):
    if getattr(lv, "cage", None):
        # Rings of stones round the badges laid before.
        order = sorted({(r + dr, c + dc) for r, c in lv.cage for dr in (-1, 0, 1)
                        for dc in (-1, 0, 1)}, key=lambda p: (lv.centre_distance(*p), p))
        got = lv.lay(order, n, stone=strength, ok=stone_ok(lv))
        words = "in rings round the badges"
    else:
        pattern = pick(lv, STONE_PATTERNS, pattern)
        got = lv.lay(pattern_order(lv, pattern), n, stone=strength, ok=stone_ok(lv))
        words = PATTERN_WORDS[pattern]
    lv.counts[14 - 1] = len(got)
    lv.notes.append("break %d stones of %d hit%s %s" % (len(got), strength,
                                                        "s" if strength > 1 else "", words))
    return 10 + len(got) * strength * 0.6


def badges(lv, s, n, pattern=None):
    pattern = pattern or lv.rng.choice(["ring", "roof", "floor", "sides", "block"])
    if pattern == "ring":
        # Badges in the middle, for stones to be laid round them.
        got = lv.lay(pattern_order(lv, "block"), n, stone=30, ok=stone_ok(lv))
        lv.cage = got
        words = "in the middle"
    else:
        got = lv.lay(pattern_order(lv, pattern), n, stone=30)
        words = PATTERN_WORDS[pattern]
    lv.counts[13 - 1] = len(got)
    lv.notes.append("collect %d badges %s" % (len(got), words))
    return 8 + len(got) * 1.2


def chute_columns(lv):
    """Columns an item falls straight down: no gap between the top row and row 0."""
    out = [c for c in range(COLUMNS) if all(lv.a[r][c] != 0 for r in range(VISIBLE))]
    return out or [c for c in range(COLUMNS) if lv.a[VISIBLE - 1][c] != 0]


def items(lv, s, kinds, extra=0):
    need = 8
    chutes = [c for c in chute_columns(lv) if lv.a[VISIBLE - 1][c] == 1 and lv.b[VISIBLE - 1][c] == 0]
    lv.rng.shuffle(chutes)
    for kind in kinds:
        c = chutes.pop() if chutes else lv.rng.choice(
            [c for c in range(COLUMNS) if lv.a[VISIBLE - 1][c] == 1])
        lv.a[VISIBLE - 1][c] = kind
        lv.counts[kind - 1] = 1 + extra
        need += 9 * (1 + extra)
        lv.chute = getattr(lv, "chute", []) + [c]
    lv.notes.append("bring down %s%s" % (" and ".join(KIND_NAMES[k] for k in kinds),
                                         " (%d of each)" % (1 + extra) if extra else ""))
    return need


def chute_walls(lv, s, n, strength):
    """Stones lining the items' columns: the item has to be dug down its chute."""
    order = []
    for c in getattr(lv, "chute", []):
        for r in range(1, 6):
            order += [(r, c - 1), (r, c + 1)]
    got = lv.lay(order, n, stone=strength, ok=stone_ok(lv))
    lv.counts[14 - 1] = len(got)
    lv.notes.append("%d stones of %d line the items' chutes" % (len(got), strength))
    return 10 + len(got) * strength * 0.6


def combo(lv, s, kind):
    lv.counts[kind - 1] = 1
    lv.notes.append("swap %s" % KIND_NAMES[kind])
    return {17: 26, 18: 28, 19: 60, 20: 30, 21: 50, 22: 50}[kind]


RECIPES = {"colours": colours, "specials": specials, "ice": ice, "frozen": frozen,
           "chains": chains, "stones": stones, "badges": badges, "items": items,
           "combo": combo, "chute": chute_walls}


# --- the plan -----------------------------------------------------------------------------
# (tier, board hint, reservoir hint, [recipe, ...]) for every level from 11. The board
# hint names the first feature cut from the board ("full" keeps it whole, "seven" and
# "six" narrow it, None lets the level pick). A recipe is a tuple: ("colours", k),
# ("score",), ("specials", [kinds]), ("ice", layers, cells[, pattern]),
# ("frozen", cells[, pattern]), ("chains", cells, code[, pattern]),
# ("stones", n, strength[, pattern]), ("badges", n[, pattern]), ("items", [kinds][, extra]),
# ("chute", n, strength) (after items), ("combo", kind).


def island_one():
    return [
        # 11..22: the special pieces as targets, ice, the first gap boards, badges
        (N, None, "full", [("specials", [9])]),
        (N, "corners", "full", [("specials", [10]), ("colours", 1)]),
        (B, "diamond", "full", [("score",)]),
        (N, None, "full", [("ice", 1, 10, "floor")]),
        (H, "corners", "full", [("ice", 2, 8, "frame"), ("colours", 1)]),
        (B, "full", "full", [("colours", 2)]),
        (N, "hourglass", "full", [("colours", 2)]),
        (N, "split", "full", [("specials", [9, 10])]),
        (N, None, "full", [("badges", 4, "roof")]),
        (H, "band", "full", [("badges", 4, "floor"), ("colours", 1)]),
        (B, "cross", "full", [("score",)]),
        (N, None, "full", [("specials", [11])]),
        # 23..34: items, stones of 1 to 3, colour bombs, frozen pieces, the first combination
        (N, "ring", "full", [("items", [6])]),
        (H, "hourglass", "full", [("items", [6]), ("ice", 1, 8, "checker")]),
        (B, None, "full", [("colours", 1)]),
        (N, None, "full", [("stones", 10, 1, "wall")]),
        (N, "corners", "full", [("stones", 6, 2, "lanes")]),
        (H, "split", "full", [("badges", 3, "ring"), ("stones", 8, 2)]),
        (B, "diamond", "full", [("colours", 2)]),
        (N, None, "full", [("specials", [12])]),
        (N, None, "full", [("frozen", 6, "wall")]),
        (H, "band", "full", [("frozen", 6, "floor"), ("colours", 1)]),
        (B, None, "full", [("score",)]),
        (N, None, "full", [("combo", 17)]),
        # 35..48: chains, narrow boards, reservoir shapes; the island's hardest stretch
        (N, "steps", "full", [("ice", 2, 10, "diagonal")]),
        (H, None, "full", [("chains", 8, -2, "sides"), ("colours", 2)]),
        (B, "seven", "full", [("colours", 1)]),
        (N, "seven", "full", [("badges", 5, "roof"), ("specials", [9])]),
        (N, None, "deep_middle", [("colours", 2)]),
        (H, "towers", "full", [("items", [6], 1), ("chute", 4, 1)]),
        (B, None, "full", [("specials", [10])]),
        (N, "ring", "full", [("ice", 2, 12, "frame"), ("badges", 3)]),
        (H, None, "full", [("frozen", 8, "pillars"), ("stones", 4, 3, "wall")]),
        (N, "hourglass", "deep_middle", [("combo", 17), ("colours", 1)]),
        (H, "corners", "full", [("items", [6, 7]), ("chains", 6, -2, "wall")]),
        (B, "diamond", "full", [("score",)]),
        (H, "split", "full", [("ice", 2, 10), ("stones", 4, 3), ("colours", 1)]),
        (X, None, "full", [("frozen", 8), ("badges", 4, "ring"), ("stones", 8, 2)]),
    ]


def island_two():
    return [
        # 49..60: three-layer ice, chains, item 7, the T/L bomb with a line
        (B, None, "full", [("colours", 2)]),
        (N, "corners", "full", [("ice", 3, 6, "block")]),
        (N, None, "shallow_middle", [("score",), ("chains", 10, -2)]),
        (H, "diamond", "full", [("ice", 3, 8), ("colours", 1)]),
        (B, None, "full", [("specials", [9, 10])]),
        (N, "cross", "full", [("items", [7])]),
        (N, None, "full", [("combo", 18)]),
        (H, "band", "full", [("items", [7], 1), ("badges", 3)]),
        (B, "seven", "full", [("colours", 2)]),
        (N, None, "full", [("stones", 6, 3, "pillars")]),
        (N, "twin", "full", [("frozen", 8)]),
        (H, None, "stairs", [("stones", 6, 3), ("ice", 2, 6)]),
        # 61..72: the colour bomb with a line, reservoir shapes
        (B, None, "full", [("score",)]),
        (N, None, "comb", [("colours", 3)]),
        (N, None, "full", [("combo", 19)]),
        (H, "ring", "deep_middle", [("frozen", 8), ("badges", 4)]),
        (B, "six", "full", [("specials", [11])]),
        (N, "hourglass", "full", [("ice", 3, 10)]),
        (N, None, "full", [("specials", [12]), ("colours", 1)]),
        (H, "towers", "full", [("items", [6, 7]), ("chute", 6, 2)]),
        (B, "corners", "full", [("colours", 2)]),
        (N, "split", "edges_dry", [("chains", 10, -2), ("specials", [9])]),
        (N, None, "full", [("combo", 17), ("badges", 3)]),
        (H, None, "full", [("ice", 3, 10), ("frozen", 6)]),
        # 73..84
        (B, "diamond", "full", [("score",)]),
        (N, None, "full", [("stones", 8, 2), ("colours", 1)]),
        (N, "bowl", "full", [("items", [7])]),
        (H, None, "stairs", [("combo", 18), ("ice", 2, 8)]),
        (B, None, "full", [("specials", [10])]),
        (N, "cross", "full", [("badges", 5, "ring"), ("stones", 6, 1)]),
        (N, None, "full", [("ice", 3, 12)]),
        (H, "band", "full", [("stones", 6, 3), ("colours", 2)]),
        (B, "seven", "full", [("colours", 1)]),
        (N, None, "comb", [("combo", 19), ("colours", 1)]),
        (N, "ring", "full", [("frozen", 10)]),
        (H, None, "full", [("items", [6, 7], 1), ("ice", 2, 8)]),
        # 85..96: the island's end
        (B, None, "full", [("score",)]),
        (N, "twin", "full", [("badges", 6), ("stones", 4, 2)]),
        (N, None, "deep_middle", [("specials", [9, 11])]),
        (H, "hourglass", "full", [("ice", 3, 10), ("chains", 8, -2)]),
        (B, "corners", "full", [("colours", 2)]),
        (N, None, "full", [("combo", 18), ("stones", 4, 2)]),
        (H, "split", "full", [("frozen", 8), ("items", [7])]),
        (N, None, "full", [("specials", [12]), ("badges", 4)]),
        (H, None, "stairs", [("ice", 3, 12), ("stones", 4, 3)]),
        (B, "diamond", "full", [("score",)]),
        (H, "band", "full", [("combo", 19), ("frozen", 6)]),
        (X, None, "full", [("ice", 3, 12), ("badges", 4, "ring"), ("stones", 8, 3)]),
    ]


def island_three():
    return [
        # 97..108: layered pieces, item 8, two T/L bombs, stones of 5
        (B, None, "full", [("colours", 2)]),
        (N, None, "full", [("chains", 8, -3), ("colours", 1)]),
        (N, "corners", "full", [("ice", 4, 6, "block")]),
        (H, "diamond", "full", [("ice", 4, 8), ("chains", 6, -3)]),
        (B, None, "full", [("score",)]),
        (N, None, "full", [("items", [8])]),
        (N, None, "full", [("combo", 20)]),
        (H, "ring", "full", [("items", [8], 1), ("chute", 4, 3)]),
        (B, "seven", "full", [("specials", [10])]),
        (N, None, "full", [("stones", 6, 5, "lanes")]),
        (N, "twin", "comb", [("frozen", 10), ("colours", 1)]),
        (H, None, "full", [("badges", 4, "ring"), ("stones", 8, 5)]),
        # 109..120: the colour bomb with a T/L bomb
        (B, "six", "full", [("colours", 2)]),
        (N, None, "full", [("combo", 21)]),
        (N, "hourglass", "deep_middle", [("ice", 4, 8)]),
        (H, None, "full", [("items", [6, 8]), ("chains", 8, -3)]),
        (B, "corners", "full", [("score",)]),
        (N, None, "stairs", [("specials", [11, 12])]),
        (N, "band", "full", [("badges", 6), ("frozen", 6)]),
        (H, None, "full", [("combo", 20), ("ice", 3, 8)]),
        (B, None, "full", [("colours", 2)]),
        (N, "split", "full", [("stones", 6, 4), ("colours", 1)]),
        (N, None, "edges_dry", [("ice", 4, 10)]),
        (H, "towers", "full", [("items", [7, 8]), ("frozen", 6)]),
        # 121..132
        (B, "diamond", "full", [("specials", [9])]),
        (N, None, "full", [("combo", 21), ("colours", 1)]),
        (N, "cross", "full", [("chains", 10, -4), ("badges", 3)]),
        (H, None, "full", [("stones", 8, 4), ("ice", 3, 8)]),
        (B, None, "full", [("score",)]),
        (N, "ring", "comb", [("frozen", 10), ("specials", [10])]),
        (N, None, "full", [("items", [8], 1)]),
        (H, "hourglass", "full", [("ice", 4, 10), ("colours", 2)]),
        (B, "seven", "full", [("colours", 2)]),
        (N, None, "full", [("combo", 20), ("badges", 4)]),
        (N, "twin", "full", [("stones", 6, 5)]),
        (H, None, "deep_middle", [("chains", 8, -4), ("frozen", 6), ("colours", 1)]),
        # 133..144: the island's end
        (B, "corners", "full", [("score",)]),
        (N, None, "full", [("specials", [9, 10, 11])]),
        (N, "bowl", "full", [("items", [6, 8])]),
        (H, None, "full", [("combo", 21), ("ice", 3, 8)]),
        (B, None, "full", [("colours", 1)]),
        (N, "split", "full", [("ice", 4, 10), ("badges", 3)]),
        (H, None, "stairs", [("stones", 8, 5), ("colours", 1)]),
        (N, "band", "full", [("frozen", 8), ("chains", 4, -3)]),
        (H, None, "full", [("items", [7, 8], 1), ("badges", 3)]),
        (B, "diamond", "full", [("score",)]),
        (H, None, "full", [("ice", 4, 12), ("stones", 6, 4)]),
        (X, "ring", "full", [("combo", 20), ("frozen", 8), ("colours", 1)]),
    ]


def island_four():
    return [
        # 145..156: two colour bombs, four layers over a piece, stones of 6
        (B, None, "full", [("colours", 2)]),
        (N, "full", "full", [("combo", 22), ("chains", 2, -2, "floor")]),
        (N, "corners", "full", [("chains", 8, -5), ("colours", 1)]),
        (H, "diamond", "full", [("stones", 6, 5), ("ice", 3, 6)]),
        (B, None, "full", [("score",)]),
        (N, None, "comb", [("items", [6, 7, 8])]),
        (N, "hourglass", "full", [("ice", 4, 10), ("frozen", 4)]),
        (H, None, "full", [("combo", 22), ("badges", 4)]),
        (B, "seven", "full", [("specials", [12])]),
        (N, None, "full", [("stones", 6, 6, "pillars"), ("colours", 1)]),
        (N, "twin", "deep_middle", [("badges", 6), ("chains", 8, -3)]),
        (H, None, "full", [("ice", 4, 12), ("stones", 4, 6)]),
        # 157..168: stones of 7
        (B, "corners", "full", [("colours", 2)]),
        (N, None, "full", [("combo", 19), ("frozen", 6)]),
        (N, "ring", "full", [("items", [8], 1), ("chains", 6, -4)]),
        (H, None, "stairs", [("specials", [9, 12]), ("ice", 3, 10)]),
        (B, "six", "full", [("score",)]),
        (N, None, "full", [("stones", 6, 7, "wall"), ("badges", 3)]),
        (N, "band", "full", [("frozen", 10), ("colours", 1)]),
        (H, None, "full", [("stones", 8, 7), ("ice", 2, 8)]),
        (B, None, "full", [("specials", [11])]),
        (N, "split", "comb", [("ice", 4, 10), ("chains", 6, -5)]),
        (N, "full", "full", [("combo", 22), ("colours", 1), ("chains", 2, -2, "roof")]),
        (H, "towers", "full", [("items", [6, 8], 1), ("chute", 6, 6)]),
        # 169..180: stones of 8
        (B, "diamond", "full", [("colours", 2)]),
        (N, None, "full", [("combo", 18), ("stones", 4, 4)]),
        (N, "cross", "full", [("badges", 5), ("ice", 3, 6)]),
        (H, None, "full", [("stones", 6, 7), ("frozen", 6), ("colours", 1)]),
        (B, None, "full", [("score",)]),
        (N, "hourglass", "full", [("combo", 20), ("chains", 6, -3)]),
        (N, None, "full", [("items", [7, 8], 1)]),
        (H, "ring", "full", [("ice", 4, 12), ("badges", 4)]),
        (B, "seven", "full", [("colours", 1)]),
        (N, None, "deep_middle", [("combo", 20), ("stones", 4, 8, "lanes")]),
        (N, "twin", "full", [("frozen", 10), ("specials", [10])]),
        (H, None, "full", [("stones", 4, 8), ("chains", 6, -3)]),
        # 181..192: the last stretch of the game
        (B, "corners", "full", [("score",)]),
        (N, None, "full", [("combo", 17), ("ice", 4, 8)]),
        (H, "band", "full", [("items", [6, 7], 1), ("stones", 4, 5)]),
        (N, None, "stairs", [("combo", 21), ("frozen", 6)]),
        (B, None, "full", [("colours", 2)]),
        (H, "split", "full", [("ice", 4, 12), ("stones", 6, 6), ("colours", 1)]),
        (N, None, "full", [("combo", 18), ("badges", 4)]),
        (H, "hourglass", "full", [("frozen", 10), ("chains", 8, -5)]),
        (B, "diamond", "full", [("score",)]),
        (H, None, "full", [("combo", 19), ("stones", 6, 7)]),
        (H, "ring", "full", [("items", [6, 7, 8], 1)]),
        (X, None, "full", [("ice", 4, 12), ("badges", 4, "ring"), ("stones", 8, 8)]),
    ]


def plan():
    out = []
    for island, levels in enumerate([island_one(), island_two(), island_three(), island_four()]):
        first = 11 if island == 0 else island * 48 + 1
        for i, (tier, shape, reservoir, recipes) in enumerate(levels):
            out.append((first + i, island, tier, shape, reservoir, recipes))
    return out


# --- bands --------------------------------------------------------------------------------
# Bands are set on the player model's win rate (isles-bot --policy player, strength 0.25).
# Normal and hard levels get harder along their island, so the hard levels rise in a
# sawtooth over every dozen levels; the boss sits below all of them.

HALF_BAND = 0.12


def aim_of(number, tier):
    island = (number - 1) // 48
    along = ((number - 1) % 48) / 47.0
    if tier == B:
        return 0.95
    if tier == N:
        return 0.88 - 0.08 * along
    if tier == H:
        block = ((number - 1) % 12) / 11.0
        return 0.74 - 0.16 * along - 0.08 * block - 0.02 * island
    return 0.32 - 0.02 * island


def band_of(number):
    tier = tier_of(number)
    if tier == B:
        return 0.82, 1.0
    aim = aim_of(number, tier)
    return round(max(0.0, aim - HALF_BAND), 2), round(min(1.0, aim + HALF_BAND), 2)


# Levels 1 to 10 were made by hand before the generator; their tier is the one the bot
# measures them in (an opening tour: breathers but for level 8).
FIRST_TEN = [
    (1, B, "Tutorial: a line of three. One swap shows how lines clear."),
    (2, B, "Tutorial: a line of four makes a line eliminator."),
    (3, B, "Tutorial: a line of five makes a colour bomb."),
    (4, B, "Tutorial: a T or L shape makes a bomb."),
    (5, B, "Two colours on a board with cut corners: the first shaped board."),
    (6, B, "A seven-column board moved by gap, with a notch in the reservoir."),
    (7, B, "Ice of 1 to 4 layers under 16 pieces: the deeper layers take more hits."),
    (8, N, "Stones of 1 to 3 hits, frozen, chained and layered pieces, all at once."),
    (9, B, "Bring two items down and collect four badges."),
    (10, B, "Score only, round stones of 2 and 4 hits that break for points."),
]


def tier_of(number):
    for n, t, _ in FIRST_TEN:
        if n == number:
            return t
    for n, island, tier, *_ in plan():
        if n == number:
            return tier
    return N


# --- building -----------------------------------------------------------------------------

# Slack on the fair pace of each tier before any tuning: breathers are generous.
SLACK = {B: 1.5, N: 1.3, H: 1.15, X: 1.1}


def build_all(tuning):
    used = set()
    out = []
    for number, island, tier, hint, res, recipes in plan():
        # A level the checker refused (no first move on some deal, an item that cannot
        # come down) is drawn again with another salt, kept in the tuning file.
        salt = tuning.get(str(number), {}).get("salt", 0)
        shape = make_shape(number, hint, used, salt)
        used.add(shape.key())
        depth, res_words = make_reservoir(number, res, shape, salt)
        lv = build(number, tier, shape, depth, recipes, tuning)
        lv.shape_notes, lv.reservoir_notes = shape.notes, res_words
        out.append((number, island, tier, lv))
    return out


def build(number, tier, shape, depth, recipes, tuning):
    lv = Level(number, shape, depth, tuning.get(str(number), {}).get("salt", 0))
    strength = min(1.0, (number - 1) / 191.0)
    needs = []
    scoring = False
    for recipe in recipes:
        name, args = recipe[0], recipe[1:]
        if name == "score":
            scoring = True
            continue
        needs.append(RECIPES[name](lv, strength, *args))
    # Targets are worked on together: the longest one sets the pace, the others add half.
    need = max(needs) + 0.5 * (sum(needs) - max(needs)) if needs else 0
    tuned = tuning.get(str(number), {})
    if scoring:
        lv.moves = int(round(20 + 6 * strength))
        pace = {B: 300, N: 340, H: 380, X: 400}[tier]
        lv.target = tuned.get("target", int(round(lv.moves * pace / 100.0)) * 100)
        lv.notes.insert(0, "score %d in %d moves" % (lv.target, lv.moves))
    else:
        lv.moves = int(round(need * SLACK[tier]))
        lv.moves = max(6, min(120, tuned.get("moves", lv.moves)))
        lv.target = int(round(lv.moves * 60 / 100.0)) * 100
    # A level already at the fewest moves is made harder by asking for more pieces.
    more = tuned.get("colour_counts", 0)
    for k in range(5):
        if lv.counts[k] > 0:
            lv.counts[k] += more
    return lv


def idea_of(lv, tier):
    """What the level asks and what makes it hard, from its recipe, board and reservoir."""
    asks = "; ".join(lv.notes)
    board = ", ".join(lv.shape_notes)
    return "%s%s. Board: %s; %s." % (asks[0].upper(), asks[1:], board, lv.reservoir_notes)


# --- what the levels hold -----------------------------------------------------------------


def read_levels(folder):
    out = {}
    for n in range(1, LEVELS + 1):
        with open(os.path.join(folder, "%d.json" % n)) as f:
            out[n] = json.load(f)
    return out


def mechanics(d, tutorial=False):
    """The mechanics a level file shows the player, as names. A tutorial board's cell
    codes are the colours it is dealt, not cells."""
    got = set()
    a, b, counts = d["a"], d["b"], d["target_2"]
    for r in range(VISIBLE):
        for c in range(COLUMNS):
            v = 1 if tutorial else a[r][c]
            if 2 <= v <= 5:
                got.add("ice %d" % (v - 1))
            elif 6 <= v <= 8:
                got.add("item %d" % v)
            elif v == -1:
                got.add("frozen")
            elif v <= -2:
                got.add("locked %d" % (-v - 1))
            if r < len(b) and c < len(b[r]):
                s = b[r][c]
                if s == 30:
                    got.add("badges")
                elif s > 0:
                    got.add("stone %d" % s)
    for k, n in enumerate(counts, start=1):
        if n and k >= 9 and k not in (13, 14, 15, 16):
            got.add("target %d" % k)
    if not any(counts):
        got.add("score only")
    return got


def check_order(levels):
    """Every mechanic first appears on a breather or normal level, and the stronger
    steps of stones, ice and locks come after the weaker ones."""
    first = {}
    for n in range(1, LEVELS + 1):
        for m in sorted(mechanics(levels[n], tutorial=n <= 4)):
            first.setdefault(m, n)
    problems = []
    for m, n in sorted(first.items(), key=lambda kv: kv[1]):
        if n > 4 and tier_of(n) not in (B, N):
            problems.append("%s first appears on level %d, a %s level" % (m, n, tier_of(n)))
        kind, _, step = m.rpartition(" ")
        if kind in ("stone", "ice", "locked") and int(step) > 1:
            before = first.get("%s %d" % (kind, int(step) - 1))
            if before is None or before > n:
                problems.append("%s (level %d) comes before %s %d" % (m, n, kind, int(step) - 1))
    return first, problems


def stats(levels):
    boards = {}
    shapes = {}
    masks = {}
    for n, d in levels.items():
        key = json.dumps([d["a"][:VISIBLE], d["b"], d.get("gap", 0)])
        boards.setdefault(key, []).append(n)
        shape = tuple(tuple(1 if v != 0 else 0 for v in row) for row in d["a"][:VISIBLE])
        shapes.setdefault(shape, []).append(n)
        mask = tuple(tuple(row) for row in d["a"][VISIBLE:])
        masks.setdefault(mask, []).append(n)
    full = tuple(tuple([1] * COLUMNS) for _ in range(VISIBLE))
    return {"distinct boards": len(boards), "shared boards": sum(len(v) for v in boards.values() if len(v) > 1),
            "board shapes": len(shapes), "on the full board": len(shapes.get(full, [])),
            "reservoir masks": len(masks),
            "full reservoir": len(masks.get(tuple(tuple([1] * COLUMNS) for _ in range(8)), []))}


def load_tuning(path=None):
    path = path or os.path.join(os.path.dirname(os.path.abspath(__file__)), "tuning.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return json.load(f)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "levels"))
    parser.add_argument("--tuning", default=os.path.join(here, "tuning.json"))
    parser.add_argument("--check-order", action="store_true",
                        help="check that every mechanic arrives in order on the files in --out")
    parser.add_argument("--stats", action="store_true",
                        help="count distinct boards, shapes and reservoir masks in --out")
    args = parser.parse_args()
    if args.check_order or args.stats:
        levels = read_levels(args.out)
        if args.stats:
            for k, v in stats(levels).items():
                print("%s: %d" % (k, v))
        if args.check_order:
            first, problems = check_order(levels)
            for p in problems:
                print("levelgen: " + p, file=sys.stderr)
            if problems:
                sys.exit(1)
            print("levelgen: %d mechanics, each first met on a breather or normal level, "
                  "in order of strength" % len(first))
        return
    levels = build_all(load_tuning(args.tuning))
    if len(levels) != 182:
        sys.exit("levelgen: the plan has %d levels, not 182" % len(levels))
    try:
        os.makedirs(args.out, exist_ok=True)
        for number, island, tier, lv in levels:
            with open(os.path.join(args.out, "%d.json" % number), "w") as f:
                f.write(lv.to_json())
    except OSError as e:
        sys.exit("levelgen: cannot write the levels to %s: %s" % (args.out, e.strerror))


if __name__ == "__main__":
    main()
