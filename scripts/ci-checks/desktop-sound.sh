#!/usr/bin/env bash
# The desktop game's sound reaches both ears: level 1 is won under a virtual X server
# with SDL's disk audio driver, and the file it writes is measured channel by channel.
# The first seconds hold the swipe's match sounds, the last the move bonus and the win
# panel's star sounds (the script stops just before them and the game plays them in
# real time). Every 50 ms stretch that is loud must be loud in both channels. About 13 s.
# Usage: desktop-sound.sh BUILD_DIR   (ISLES_XVFB_DISPLAY=N: the X server on display N)
set -euo pipefail
build="${1:?usage: desktop-sound.sh BUILD_DIR}"
game="$build/bin/sweet-isles"
if [ ! -x "$game" ]; then
  echo "desktop-sound: FAIL: $game is missing (build the tree first)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] && echo "$work" >&2 || rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"

# Two colour bombs clear the board at once; 22 s later the win panel is about to open.
cat >"$work/win.txt" <<'EOF'
seed 5
level 1
wait 3
set 6 3 12 4
set 6 4 12 4
swipe 6 3 right
wait 22
EOF
display=(-a)
[ -n "${ISLES_XVFB_DISPLAY:-}" ] && display=(-n "$ISLES_XVFB_DISPLAY")
# The game goes on in real time after the script; SIGTERM ends it as a closed window does.
timeout 120 xvfb-run "${display[@]}" -s "-screen 0 1280x1024x24" timeout -s TERM 12 "$game" \
  --window 384x568 --store "$work/store.xml" --script "$work/win.txt" >"$work/game.log" 2>&1 || true
if ! grep -q 'key="BestScores">[1-9]' "$work/store.xml" 2>/dev/null; then
  echo "desktop-sound: FAIL: the win panel did not save level 1's score; the game's log:" >&2
  cat "$work/game.log" >&2
  exit 1
fi

# 16-bit little-endian stereo at 44100 Hz: "left right" per line, 2205 lines a window.
report="$(od -An -v -td2 -w4 "$work/sound.raw" | awk '
  function flush(  a, b) {
    a = sqrt(l / n); b = sqrt(r / n)
    # The swipe sounds end in a quiet stretch of a quarter second; the rest is the end.
    if (a > 300 || b > 300) {
      if (part == "") part = "match"
      if (quiet >= 5 && part == "match") part = "end"
      quiet = 0
      loud[part]++; left[part] += a; right[part] += b
      if ((a < b ? a : b) < 0.5 * (a > b ? a : b)) lopsided[part]++
    } else if (part != "") {
      quiet++
    }
    l = r = n = 0
  }
  BEGIN { part = "" }
  { l += $1 * $1; r += $2 * $2; if (++n == 2205) flush() }
  END {
    if (n) flush()
    for (p in loud) printf "%s: %d loud windows, %d lopsided, mean level left %.0f right %.0f\n",
      p, loud[p], lopsided[p] + 0, left[p] / loud[p], right[p] / loud[p]
  }' | sort -r)"
echo "$report"
if grep -qv ", 0 lopsided," <<<"$report"; then
  echo "desktop-sound: FAIL: a sound plays louder in one ear than the other" >&2
  exit 1
fi
for part in match end; do
  if ! grep -q "^$part: " <<<"$report"; then
    echo "desktop-sound: FAIL: no sound in the $part part of the recording" >&2
    exit 1
  fi
done
echo "desktop-sound: ok"
