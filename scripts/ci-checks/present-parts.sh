#!/usr/bin/env bash
# Frames presented in parts leave nothing behind. Runs the window-present tests on a
# virtual X server, once through GLX (where the window copies just the changed box to
# the screen) and once through EGL (preserved swaps): frames drawn by the OpenGL ES 2
# renderer, presented, and read back from the X server. Builds nothing; fails when the
# tests are skipped (no display) as well as when they fail. Usage: present-parts.sh BUILD
set -euo pipefail
build="${1:?usage: present-parts.sh BUILD_DIR}"
tests="$build/bin/isles_desktop_tests"
if [ ! -x "$tests" ]; then
  echo "present-parts: FAIL: $tests is missing (build the tree first)" >&2
  exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "present-parts: FAIL: xvfb-run is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1

for backend in glx egl; do
  force=0
  want="changed part copied"
  if [ "$backend" = egl ]; then
    force=1
    want="back buffer preserved"
  fi
  status=0
  SDL_VIDEO_X11_FORCE_EGL="$force" timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$tests" --gtest_filter='PresentModes/WindowPresent.*' >"$work/$backend.log" 2>&1 ||
    status=$?
  if [ "$status" -ne 0 ] || grep -q '^\[  SKIPPED \]' "$work/$backend.log" ||
    ! grep -q '^\[  PASSED  \] [1-9]' "$work/$backend.log"; then
    echo "present-parts: FAIL through $backend (status $status); the log:" >&2
    cat "$work/$backend.log" >&2
    exit 1
  fi
  if ! grep -q "frames presented: .*$want" "$work/$backend.log"; then
    echo "present-parts: note: through $backend this display presents" \
      "\"$(grep -m1 'frames presented' "$work/$backend.log")\", not \"$want\"" >&2
  fi
done
echo "present-parts: ok (GLX and EGL)"
