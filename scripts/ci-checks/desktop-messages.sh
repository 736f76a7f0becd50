#!/usr/bin/env bash
# What the desktop game tells a player: on standard error its problems by its own name
# (a missing --script file, a bad script line), and none of its debug lines (host calls,
# the board drawn, how frames are presented) unless started with --verbose; its window
# is titled and classed as packaging/*.desktop says (Name, StartupWMClass). About 8 s.
# Usage: desktop-messages.sh BUILD_DIR   (ISLES_XVFB_DISPLAY=N: displays N to N+3)
set -euo pipefail
build="${1:?usage: desktop-messages.sh BUILD_DIR}"
game="$build/bin/sweet-isles"
if [ ! -x "$game" ]; then
  echo "desktop-messages: FAIL: $game is missing (build the tree first)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
fail() {
  echo "desktop-messages: FAIL: $1; standard error was:" >&2
  cat "$work/err" >&2
  exit 1
}
next_display=0
display=(-a)
pick_display() { # the next of $ISLES_XVFB_DISPLAY's numbers for xvfb-run, or a free one
  if [ -n "${ISLES_XVFB_DISPLAY:-}" ]; then
    display=(-n "$((ISLES_XVFB_DISPLAY + next_display))")
    next_display=$((next_display + 1))
  fi
}
run() { # run ARGS...: the game under a virtual X server, its standard error in $work/err
  pick_display
  timeout 120 xvfb-run "${display[@]}" -s "-screen 0 1280x1024x24" "$game" --mute \
    --window 384x568 --store "$work/store.xml" "$@" >/dev/null 2>"$work/err" || true
}

"$game" --script "$work/none.txt" >/dev/null 2>"$work/err" || true
grep -q "^sweet-isles: the script \"$work/none.txt\" does not exist$" "$work/err" ||
  fail "a missing script is not reported by the game's name"

echo "bogus 1" >"$work/bad.txt"
run --script "$work/bad.txt"
grep -q '^sweet-isles: line 1: unknown command "bogus"$' "$work/err" ||
  fail "a bad script line is not reported by the game's name"

debug='the board is drawn|frames presented|vsync|host: '
run --level 5 --screenshot "$work/quiet.png" --after 4
grep -Eq "$debug" "$work/err" && fail "debug lines without --verbose"
run --level 5 --screenshot "$work/verbose.png" --after 4 --verbose
grep -q "Level 5: the board is drawn" "$work/err" || fail "no debug lines with --verbose"
# The window's title and class, while it is open, against the desktop entry.
root="$(cd "$(dirname "$0")/../.." && pwd)"
entry="$root/packaging/org.sweetisles.SweetIsles.desktop"
name="$(sed -n 's/^Name=//p' "$entry")"
class="$(sed -n 's/^StartupWMClass=//p' "$entry")"
command -v xwininfo >/dev/null 2>&1 || fail "xwininfo is missing (scripts/install-deps.sh installs it)"
pick_display
timeout 120 xvfb-run "${display[@]}" -s "-screen 0 1280x1024x24" sh -c '
  "$1" --mute --window 384x568 --store "$2/store.xml" >/dev/null 2>&1 &
  game=$!
  for i in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    xwininfo -root -tree | grep -q 384x568 && break
  done
  xwininfo -root -tree | grep 384x568 >"$2/window"
  kill $game' sh "$game" "$work" 2>"$work/err" || true
grep -qF "\"$name\": (\"$class\" " "$work/window" ||
  fail "the window is not \"$name\" of class \"$class\" ($(cat "$work/window"))"
echo "desktop-messages: ok"
