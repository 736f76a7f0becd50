#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets (scripts/test.sh builds the
# tests, benchmarks and tools too), and starts it. Extra arguments go to the game (for
# example --level 5 or --window 540x800).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" --target sweet-isles
exec "$root/build/bin/sweet-isles" "$@"
