#!/usr/bin/env bash
# The window's place between runs under a real window manager: a virtual X server with
# the first of icewm, openbox or twm that is installed, the game launched six times
# from one store (each ended with SIGTERM, as a desktop session ends it), and the
# window's client corner, read from the X server, must stay where the first launch
# put it and where a hand-written place file asks. Without a window manager there is
# nothing to test (reported, status 0). Usage: window-place.sh BUILD_DIR
# (ISLES_XVFB_DISPLAY=N: the X server on display N instead of a free one; ISLES_WM=NAME:
# that window manager instead)
set -euo pipefail
build="${1:?usage: window-place.sh BUILD_DIR}"
fail() {
  echo "window-place: FAIL: $*" >&2
  exit 1
}
. "$(dirname "$0")/lib/xvfb.sh"
xvfb_check_setup window-place "$build"
for tool in xwininfo xdotool; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
wm="${ISLES_WM:-}"
for candidate in ${wm:+none} icewm openbox twm; do
  [ -n "$wm" ] && break
  if command -v "$candidate" >/dev/null 2>&1; then
    wm="$candidate"
    break
  fi
done
if [ -z "$wm" ]; then
  echo "window-place: no window manager installed (icewm, openbox or twm); nothing to check"
  exit 0
fi

manager=""
# The window manager may have ended by itself: its kill failing ends nothing here.
trap '[ -n "$manager" ] && kill "$manager" 2>/dev/null || true; xvfb_check_cleanup' EXIT
start_xvfb window-place
"$wm" >"$work/wm.log" 2>&1 &
manager=$!
sleep 1.5

# One launch: the client's corner as the X server has it, once the game is up.
launch() {
  "$game" --window 384x568 --store "$work/progress.xml" >"$work/game.log" 2>&1 &
  local pid=$!
  local wid="" corner=""
  for _ in $(seq 50); do
    sleep 0.2
    wid="$(xdotool search --name "Sweet Isles" 2>/dev/null | head -n1 || true)"
    [ -n "$wid" ] && break
  done
  [ -n "$wid" ] || { kill "$pid" 2>/dev/null; cat "$work/game.log" >&2; fail "no window came up"; }
  sleep 1.0 # the saved place is restored as the window opens
  corner="$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x "," y}')"
  kill -TERM "$pid"
  wait "$pid" || true
  echo "$corner"
}

check_six() {
  local want="$1" what="$2"
  for n in 1 2 3 4 5 6; do
    local got
    got="$(launch)"
    [ -z "$want" ] && want="$got"
    echo "window-place: $wm, $what, launch $n: client at $got"
    [ "$got" = "$want" ] || fail "launch $n put the window at $got, not $want ($what)"
  done
}

check_six "" "the place the first launch chose"
# The place file the launches kept, whatever its name beside the store.
place="$(ls "$work"/*.window 2>/dev/null | head -n1)"
[ -n "$place" ] || fail "the game kept no place file beside its store"
printf 'x=200\ny=150\nwidth=384\nheight=568\nfullscreen=0\n' >"$place"
check_six "200,150" "a place file asking for 200,150"
echo "window-place: ok"
