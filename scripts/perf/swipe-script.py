#!/usr/bin/env python3
"""Writes the long headless run used to watch memory over many swipes.

The script starts a level file with a full board, 999 moves and a target that is
never reached, then swipes N times at random cells of rows and columns 1 to 6, each
swipe followed by `settle`, and dumps the state once at the end. The directions come
from Python's random.seed(1), so the same N always gives the same script. Every 3000
swipes the level file starts again, so a run of any length never runs out of moves
(a 3000-swipe stretch spends about 430 of the 999).

Usage: swipe-script.py N OUT_DIR
  writes OUT_DIR/long.json and OUT_DIR/swipesN.txt; measure with
  /usr/bin/time -f %M build-rel/bin/isles-sim OUT_DIR/swipesN.txt >/dev/null
"""
import json
import os
import random
import sys

RESTART_EVERY = 3000


def level():
    full = [[1] * 8 for _ in range(16)]
    plain = [[0] * 8 for _ in range(8)]
    return {"target": 99999999, "move": 999, "a": full, "b": plain,
            "target_2": [0] * 22, "gap": 0}


def script(count, level_path):
    random.seed(1)
    start = f"level-file {level_path} as 12"
    lines = ["seed 7", start, "wait 3"]
    for i in range(count):
        if i and i % RESTART_EVERY == 0:
            lines += [start, "wait 3"]
        row, col = random.randint(1, 6), random.randint(1, 6)
        lines += [f"swipe {row} {col} {random.choice(['left', 'right', 'up', 'down'])}",
                  "settle"]
    lines.append("dump")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 3 or not argv[1].isdigit():
        sys.stderr.write("usage: swipe-script.py N OUT_DIR\n")
        return 2
    count, out = int(argv[1]), argv[2]
    os.makedirs(out, exist_ok=True)
    level_path = os.path.abspath(os.path.join(out, "long.json"))
    with open(level_path, "w", encoding="utf-8") as f:
        json.dump(level(), f)
        f.write("\n")
    with open(os.path.join(out, f"swipes{count}.txt"), "w", encoding="utf-8") as f:
        f.write(script(count, level_path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
