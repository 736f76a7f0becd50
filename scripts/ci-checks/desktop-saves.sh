#!/usr/bin/env bash
# The desktop game never writes over saved progress it has not read, under a virtual X
# server: a table of cases, each with the exit status and the log line it must give,
# and what must be left on the disk. An unreadable store, a store named like a window
# file, two games on one store, a pipe as the store or as the window file, a DISPLAY
# naming no server, SIGTERM while a script plays, a --stats file that cannot be written.
# About 30 s. Builds nothing. Usage: desktop-saves.sh BUILD_DIR
# (ISLES_XVFB_DISPLAY=N: the X server on display N instead of a free one)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:?usage: desktop-saves.sh BUILD_DIR}"
. "$root/scripts/ci-checks/lib/xvfb.sh"
xvfb_check_setup desktop-saves "$build"
chmod 755 "$work"
export XDG_RUNTIME_DIR="$work"

start_xvfb desktop-saves

# A level won with one swap of two colour bombs, and the script that plays it as level N.
sed 's/"target":1000000/"target":100/' "$root/docs/scenarios/one-move-level.json" >"$work/win.json"
win_script() {
  printf 'seed 5\nlevel-file %s as %s\nwait 3\nset 6 3 12 4\nset 6 4 12 4\n' "$work/win.json" "$1"
  printf 'swipe 6 3 right\nsettle\nwait 20\n'
}
win_script 9 >"$work/win9.txt"
printf '<store><entry key="unlockValue">7</entry></store>\n' >"$work/saved.xml"

failures=0
fail() {
  echo "desktop-saves: FAIL: $1" >&2
  sed 's/^/    /' "$work/game.log" >&2
  failures=$((failures + 1))
}
# check NAME STATUS TEXT: the last run gave STATUS and its log holds TEXT ("" for a run
# that need say nothing: a quiet game's log may be empty).
check() {
  if [ "$status" != "$2" ]; then
    fail "$1: exit status $status, not $2"
  elif [ -n "$3" ] && ! grep -qF -- "$3" "$work/game.log"; then
    fail "$1: no \"$3\" in the log"
  fi
}
# play ARGS...: runs the game to its end (at most 60 s); sets $status.
play() {
  status=0
  timeout 60 "$@" >"$work/game.log" 2>&1 || status=$?
}
# start ARGS...: the game in the background, in its frame loop 3 s later.
start() {
  "$@" >"$work/game.log" 2>&1 &
  player=$!
  sleep 3
}
# stop: SIGTERM, then up to 10 s for the game to end; sets $status ("hung" if it did not).
stop() {
  kill -TERM "$player" 2>/dev/null || true
  status=hung
  for _ in $(seq 1 100); do
    if ! kill -0 "$player" 2>/dev/null || [ "$(ps -o stat= -p "$player" | cut -c1)" = Z ]; then
      status=0
      wait "$player" || status=$?
      player=""
      return
    fi
    sleep 0.1
  done
  kill -KILL "$player" 2>/dev/null || true
  player=""
}
shot=(--window 384x568 --screenshot "$work/shot.png")

# 1. A store that cannot be read is left alone: play goes on without saving, said once.
cp "$work/saved.xml" "$work/locked.xml"
chmod 000 "$work/locked.xml"
as_player=()
# root reads any file: the game runs as nobody to meet a file it may not read
[ "$(id -u)" = 0 ] && as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
mkdir -m 1777 "$work/open" # where that player may leave its screenshot
play "${as_player[@]}" "$game" --mute --store "$work/locked.xml" --script "$work/win9.txt" \
  --window 384x568 --screenshot "$work/open/shot.png"
check "unreadable store" 0 "cannot be read (Permission denied); saving is off for this run"
chmod 644 "$work/locked.xml"
cmp -s "$work/saved.xml" "$work/locked.xml" || fail "unreadable store: the file was written over"

# 2. A store whose name ends in .window keeps its progress: the window file is another.
cp "$work/saved.xml" "$work/save.window"
start "$game" --mute --store "$work/save.window"
stop
check "store named save.window" 0 ""
cmp -s "$work/saved.xml" "$work/save.window" || fail "store named save.window: it was written over"
[ -s "$work/save.window.window" ] || fail "store named save.window: no save.window.window kept"

# 3. A second game on a store in use says so and saves nothing; the first one saves.
cp "$work/saved.xml" "$work/shared.xml"
start "$game" --mute --store "$work/shared.xml"
first=$player
play "$game" --mute --store "$work/shared.xml" --script "$work/win9.txt" "${shot[@]}"
check "second game on one store" 0 "in use by another running game (process $first)"
cmp -s "$work/saved.xml" "$work/shared.xml" || fail "second game on one store: it saved"
stop
check "first game on one store" 0 ""

# 4. A pipe as the store is refused before anything is read; as the window file it is
# left alone and the game starts.
mkfifo "$work/pipe.xml" "$work/piped.xml.window"
play "$game" --mute --store "$work/pipe.xml"
check "pipe as the store" 2 "the store \"$work/pipe.xml\" is not a regular file"
cp "$work/saved.xml" "$work/piped.xml"
start "$game" --mute --store "$work/piped.xml"
stop
check "pipe as the window file" 0 "piped.xml.window\" is not a regular file"

# 7. A DISPLAY that names no X server: one error, not a game running unseen for ever.
DISPLAY=":$(($(head -n1 "$work/display") + 37))" play "$game" --mute --store "$work/none.xml"
check "DISPLAY naming no server" 1 "no display could be opened"

# 8. SIGTERM while a script waits an hour ends the game through its normal shutdown.
printf 'level 1\nwait 3600\n' >"$work/long.txt"
start "$game" --mute --store "$work/long.xml" --script "$work/long.txt"
stop
check "SIGTERM during --script" 0 ""

# 11. A --stats file that cannot be written fails the run.
play "$game" --mute --store "$work/stats.xml" --stats /dev/full "${shot[@]}"
check "--stats on a full disk" 1 "stats: cannot write \"/dev/full\""

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "desktop-saves: ok"
