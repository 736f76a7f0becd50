#!/usr/bin/env bash
# Draw-call budget: plays two colour bombs swapped on a score-only level that the
# blast wins, through the move bonus to the win panel, with the runner's --stats
# frame recorder (the headless renderer batches exactly as the GLES2 one does), and
# fails when any frame issued more than 30 draw calls. About 2 s on 2 cores.
# Usage: draw-calls.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: draw-calls.sh BUILD_DIR}"
sim="$build/bin/isles-sim"
budget=30
if [ ! -x "$sim" ]; then
  echo "draw-calls: FAIL: $sim is missing (build the tree first)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# check_budget CSV WHAT MINFRAMES: fails when the frame recorder's CSV has fewer frames
# than MINFRAMES or any frame over the budget; says the worst frame either way.
check_budget() {
  awk -F, -v budget="$budget" -v what="$2" -v least="$3" '
    NR == 1 { next }
    { frames++; if ($5 > worst) { worst = $5; at = $1 } if ($5 > budget) over++ }
    END {
      if (frames < least) { printf "draw-calls: FAIL: %s: only %d frames recorded\n", what, frames; exit 1 }
      if (over > 0) {
        printf "draw-calls: FAIL: %s: %d of %d frames over %d draw calls (worst %d at frame %d)\n",
               what, over, frames, budget, worst, at
        exit 1
      }
      printf "draw-calls: OK: %s: %d frames, at most %d draw calls (frame %d), budget %d\n",
             what, frames, worst, at, budget
    }' "$1"
}


# A full 8 x 8 board, 30 moves, target 1000: the two bombs clear enough to win, and
# the 29 moves left become specials that fire one after another.
row='[1,1,1,1,1,1,1,1]'
blank='[0,0,0,0,0,0,0,0]'
a="$row"; for _ in $(seq 15); do a="$a,$row"; done
b="$blank"; for _ in $(seq 7); do b="$b,$blank"; done
printf '{"target":1000,"move":30,"gap":0,"a":[%s],"b":[%s],"target_2":[%s]}\n' \
  "$a" "$b" "$(printf '0,%.0s' $(seq 21))0" >"$work/level.json"
cat >"$work/play.txt" <<SCRIPT
seed 5
level-file $work/level.json as 12
wait 3
set 6 3 12 4
set 6 4 12 4
swipe 6 3 right
wait 40
dump
SCRIPT

"$sim" "$work/play.txt" --stats "$work/frames.csv" >"$work/dump.json" 2>"$work/log.txt" || {
  echo "draw-calls: FAIL: isles-sim exited $? (log below)" >&2
  tail -20 "$work/log.txt" >&2
  exit 1
}
# Won, and the move bonus has turned every move left into a special that fired.
if ! grep -q '"active":false' "$work/dump.json" || ! grep -q '"moves":0,' "$work/dump.json"; then
  echo "draw-calls: FAIL: the run no longer wins the level and plays the move bonus" >&2
  exit 1
fi
check_budget "$work/frames.csv" "the colour bombs to the win panel" 600

# The target intro of the level that brings the most mechanics at once (level 8: four
# tutorial cards under the intro, on a new store) stays within the budget too.
printf 'seed 1\nlevel 8\nwait 3\n' >"$work/intro.txt"
"$sim" "$work/intro.txt" --stats "$work/intro.csv" >/dev/null 2>"$work/intro-log.txt" || {
  echo "draw-calls: FAIL: isles-sim exited $? on level 8's intro (log below)" >&2
  tail -20 "$work/intro-log.txt" >&2
  exit 1
}
check_budget "$work/intro.csv" "level 8 intro with its cards" 1
