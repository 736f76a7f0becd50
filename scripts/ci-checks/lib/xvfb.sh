# Sourced by the checks that run the game under a virtual X server of their own.
# xvfb_check_setup NAME BUILD_DIR: sets $game (the built game, which must be there) and
# $work (a scratch folder removed at exit, with the game in $player and the server in
# $server killed), needs Xvfb, and picks the software renderer and a silent audio driver.
xvfb_check_setup() {
  game="$2/bin/sweet-isles"
  if [ ! -x "$game" ]; then
    echo "$1: FAIL: $game is missing (build the tree first)" >&2
    exit 1
  fi
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "$1: FAIL: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  work="$(mktemp -d)"
  server=""
  player=""
  trap xvfb_check_cleanup EXIT
  export LIBGL_ALWAYS_SOFTWARE=1
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
}
xvfb_check_cleanup() {
  [ -n "$player" ] && kill -KILL "$player" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}

# start_xvfb NAME: an X server on a display number it picks itself (nothing else to
# collide with), or on $ISLES_XVFB_DISPLAY when that is set (a shared machine's own
# numbers). Needs $work (a scratch folder); sets $server (its pid) and exports DISPLAY.
# NAME prefixes the failure line.
start_xvfb() {
  rm -f "$work/display"
  if [ -n "${ISLES_XVFB_DISPLAY:-}" ]; then
    Xvfb ":$ISLES_XVFB_DISPLAY" -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
    server=$!
    sleep 1
    echo "$ISLES_XVFB_DISPLAY" >"$work/display"
  else
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
    server=$!
    exec 3>&-
  fi
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "$1: FAIL: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}
