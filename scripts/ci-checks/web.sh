#!/usr/bin/env bash
# The web build, made from scratch where needed and tested in Debian's chromium: the
# wasm libraries (scripts/web-deps.sh, cached outside the checkout), the game into
# build-web/ with the assets and icons of the native tree BUILD_DIR, and the browser
# tests (web/tests, puppeteer-core from its lockfile). Skips, saying so, only when
# emscripten or chromium cannot be installed on this machine.
# Usage: web.sh BUILD_DIR (a built native tree)
set -euo pipefail
native="$(cd "${1:?usage: web.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
for f in "$native/bin/isles-assetgen" "$native/assets/res/assets/gameplayimages.plist"; do
  if [ ! -e "$f" ]; then
    echo "web: FAIL: $f is missing (build the native tree first)" >&2
    exit 1
  fi
done
if ! (source "$root/scripts/web-env.sh") >"${TMPDIR:-/tmp}/isles-web-env.log" 2>&1; then
  echo "web: SKIPPED: emscripten or chromium cannot be installed here:" >&2
  tail -5 "${TMPDIR:-/tmp}/isles-web-env.log" >&2
  exit 0
fi
# shellcheck source=scripts/web-env.sh
source "$root/scripts/web-env.sh"

start=$SECONDS
ISLES_WEB_DEPS="$(bash "$root/scripts/web-deps.sh" | tail -1)"
export ISLES_WEB_DEPS
echo "web: libraries ready in $((SECONDS - start)) s ($ISLES_WEB_DEPS)"
(cd "$root" && cmake --preset web -DISLES_WEB_NATIVE="$native" >/dev/null)
cmake --build "$root/build-web" -j "$(nproc)" >"$root/build-web/build.log" 2>&1 || {
  echo "web: FAIL: the web build (the end of build-web/build.log:)" >&2
  tail -30 "$root/build-web/build.log" >&2
  exit 1
}
echo "web: game built in $((SECONDS - start)) s"
cd "$root/web/tests"
npm ci --no-audit --no-fund >/dev/null
ISLES_WEB_BUILD="$root/build-web" ISLES_NATIVE_BUILD="$native" node --test --test-reporter=spec
echo "web: tested in $((SECONDS - start)) s"
