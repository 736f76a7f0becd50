#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop game. Extra arguments go to
# the game (for example --level 5 or --window 540x800).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/bin/sweet-isles" "$@"
