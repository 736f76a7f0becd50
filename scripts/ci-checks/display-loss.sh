#!/usr/bin/env bash
# The desktop game when its display goes away and when it is asked to quit: with the
# X server killed under it, it prints one clear line and exits with status 3 (it used
# to spin at 100 % of a core); on SIGTERM or SIGINT it leaves through its normal
# shutdown with status 0 and its progress file intact. About 15 s, mostly waiting.
# Builds nothing. Usage: display-loss.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: display-loss.sh BUILD_DIR}"
. "$(dirname "$0")/lib/xvfb.sh"
xvfb_check_setup display-loss "$build"

# The X server is started (and started again after it is killed) by start_xvfb.
start_server() { start_xvfb display-loss; }

# Starts the game and lets it get into its frame loop.
start_game() {
  "$game" --mute --store "$work/progress.xml" >"$work/game.log" 2>&1 &
  player=$!
  sleep 3
  if ! kill -0 "$player" 2>/dev/null; then
    echo "display-loss: FAIL: the game did not start; its log:" >&2
    cat "$work/game.log" >&2
    exit 1
  fi
}

# Waits up to 10 s for the game to end; sets $status to its exit status, or "hung".
wait_game() {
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
}

# 1. The display dies under the running game.
start_server
start_game
kill "$server"
wait "$server" 2>/dev/null || true
server=""
wait_game
if [ "$status" != 3 ] || ! grep -q "connection to the X display was lost" "$work/game.log"; then
  echo "display-loss: FAIL: after the display died the game gave \"$status\"; its log:" >&2
  cat "$work/game.log" >&2
  exit 1
fi

# 2. SIGTERM and SIGINT with the display alive; a saved progress file stays as it was.
printf '<store><entry key="unlockValue">7</entry></store>\n' \
  >"$work/saved.xml"
for signal in TERM INT; do
  cp "$work/saved.xml" "$work/progress.xml"
  start_server
  start_game
  kill -s "$signal" "$player"
  wait_game
  if [ "$status" != 0 ]; then
    echo "display-loss: FAIL: on SIG$signal the game gave \"$status\"; its log:" >&2
    cat "$work/game.log" >&2
    exit 1
  fi
  if ! cmp -s "$work/saved.xml" "$work/progress.xml"; then
    echo "display-loss: FAIL: the progress file changed on SIG$signal" >&2
    exit 1
  fi
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
done
echo "display-loss: ok"
