#!/usr/bin/env bash
# Builds the web game into build-web/ and serves it on http://127.0.0.1:PORT/ with a
# plain static server (Debian's python3 http.server). Installs what is missing first,
# as the other scripts do: the Debian packages, the native tree's asset generator (in
# build/), and the wasm libraries (scripts/web-deps.sh, cached).
# Usage: scripts/web.sh [--build-only] [--port N]   (default port 8080)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/install-deps.sh"
# shellcheck source=scripts/web-env.sh
source "$root/scripts/web-env.sh"

# The asset generator runs on this machine: a native tree draws the assets and icons.
native="$root/build"
if [ ! -e "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" >/dev/null
fi
cmake --build "$native" -j "$(nproc)" --target isles_assets isles-assetgen >/dev/null

ISLES_WEB_DEPS="$(bash "$root/scripts/web-deps.sh" | tail -1)"
export ISLES_WEB_DEPS
(cd "$root" && cmake --preset web -DISLES_WEB_NATIVE="$native" >/dev/null)
cmake --build "$root/build-web" -j "$(nproc)"

if [ "$serve" -eq 1 ]; then
  echo "Sweet Isles on http://127.0.0.1:$port/ (Ctrl-C stops the server)"
  exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web" "$port"
fi
