#!/usr/bin/env bash
# The rewarded continue in the desktop game under a virtual X server: a player out of
# moves presses "watch", skips the rewarded-video countdown and plays one of the five
# new moves (moves 4 left); with --no-video the fail panel comes at once and its retry
# leads to level selection. Reads the dumps the scenario scripts print. About 25 s on
# 2 cores (taskset -c 0,1), most of it software-rendered frames of game time.
# Usage: desktop-continue.sh BUILD_DIR   (ISLES_XVFB_DISPLAY=N: displays N and N+1)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:?usage: desktop-continue.sh BUILD_DIR}"
game="$build/bin/sweet-isles"
if [ ! -x "$game" ]; then
  echo "desktop-continue: FAIL: $game is missing (build the tree first)" >&2
  exit 1
fi
next_display=0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$root"

# play NAME SCRIPT [OPTIONS...]: runs the script in the window; its dumps land in NAME.out.
play() {
  local name="$1" script="$2"
  shift 2
  local status=0 display=(-a)
  if [ -n "${ISLES_XVFB_DISPLAY:-}" ]; then # one display of its own for each run
    display=(-n "$((ISLES_XVFB_DISPLAY + next_display))")
    next_display=$((next_display + 1))
  fi
  timeout 120 xvfb-run "${display[@]}" -s "-screen 0 1280x1024x24" "$game" --mute \
    --window 384x568 --store "$work/$name.xml" --script "$script" \
    --screenshot "$work/$name.png" "$@" >"$work/$name.out" 2>"$work/$name.log" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "desktop-continue: FAIL: $name exited with $status; its log:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
}

expect() { # expect NAME TEXT WHY
  if ! grep -qF -- "$2" "$work/$1.out"; then
    echo "desktop-continue: FAIL: $1: $3 (no $2 in its dump)" >&2
    exit 1
  fi
}

(cat docs/scenarios/five-more-moves.txt; echo dump) >"$work/watch.txt"
play watch "$work/watch.txt"
expect watch '"host showRewardVideo"' "watching did not ask the host for the video"
expect watch '"moves":4' "the five new moves were not granted"

(cat docs/scenarios/out-of-moves.txt; printf 'wait 3\npress retry\nwait 2\ndump\n') >"$work/novideo.txt"
play novideo "$work/novideo.txt" --no-video
expect novideo '"host isVideoAvailable"' "the level end did not ask for a video"
expect novideo '"scene":"levelselect"' "the fail panel's retry did not lead to level selection"
if grep -qF showRewardVideo "$work/novideo.out"; then
  echo "desktop-continue: FAIL: novideo: a video was shown with --no-video" >&2
  exit 1
fi
echo "desktop-continue: ok"
