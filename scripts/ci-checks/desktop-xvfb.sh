#!/usr/bin/env bash
# The desktop game under a virtual X server: opens its window at 384x568, runs one
# second of game time (the loading scene), saves the frame and checks the picture:
# the right size, not one flat colour, and the loading page's background showing
# where the loading scene puts it. Builds nothing. Usage: desktop-xvfb.sh BUILD_DIR
# (ISLES_XVFB_DISPLAY=N: the X server on display N, a shared machine's own number,
# instead of a free one)
set -euo pipefail
build="${1:?usage: desktop-xvfb.sh BUILD_DIR}"
game="$build/bin/sweet-isles"
check="$build/bin/isles-imgcheck"
background="$build/assets/res/loading_page.jpg"
for f in "$game" "$check" "$background"; do
  if [ ! -e "$f" ]; then
    echo "desktop-xvfb: FAIL: $f is missing (build the tree first)" >&2
    exit 1
  fi
done
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "desktop-xvfb: FAIL: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot="$work/loading.png"
# Mesa's software rasteriser: the same pixels on every machine, GPU or not.
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
status=0
display=(-a)
[ -n "${ISLES_XVFB_DISPLAY:-}" ] && display=(-n "$ISLES_XVFB_DISPLAY")
timeout 180 xvfb-run "${display[@]}" -s "-screen 0 1280x1024x24" \
  "$game" --window 384x568 --screenshot "$shot" --after 1.0 >"$work/game.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$shot" ]; then
  echo "desktop-xvfb: FAIL: the game exited with $status and left no screenshot; its log:" >&2
  cat "$work/game.log" >&2
  exit 1
fi

# Regions in design points (768x1136, y up) where only the background shows: the
# title sits around 0.8 of the height and the bar at 0.4, so bands below the bar,
# between bar and title, and the top corners are compared with the picture itself.
"$check" "$shot" --size 384x568 --reference "$background" --design 768x1136 \
  --tolerance 24 \
  --region 40,40,160,120 --region 304,40,160,120 --region 568,40,160,120 \
  --region 40,220,200,120 --region 528,220,200,120 \
  --region 20,1060,120,60 --region 628,1060,120,60
echo "desktop-xvfb: ok"
