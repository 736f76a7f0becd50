#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/build.sh [build-dir] [cmake args...]
# [--target NAME...] (default: everything). Defaults to build/ at the repository root.
# Warnings are errors when CI is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
args=()
if [ -n "${CI:-}" ]; then
  args+=(-DISLES_WERROR=ON)
fi
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ] && [ $# -ge 2 ]; then
    targets+=(--target "$2")
    shift 2
  else
    args+=("$1")
    shift
  fi
done
cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
