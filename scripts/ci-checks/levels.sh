#!/usr/bin/env bash
# Every shipped level file: the level checker on all of them, the order mechanics
# arrive in, then one game of each with the greedy bot, in bounded time. Fails when a
# file breaks a rule, a mechanic comes out of order, a level cannot be loaded or a game
# hangs. Builds nothing. Usage: levels.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: levels.sh BUILD_DIR}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
checker="$build/bin/isles-levelcheck"
bot="$build/bin/isles-bot"
if [ ! -x "$checker" ]; then
  echo "levels: FAIL: $checker is missing (build the tree first)" >&2
  exit 1
fi
shopt -s nullglob
files=("$root"/levels/*.json)
if [ "${#files[@]}" -ne 192 ]; then
  echo "levels: FAIL: levels/ holds ${#files[@]} level files, not 192" >&2
  exit 1
fi
"$checker" --allow "$root/tools/levelcheck/allowed.txt" "${files[@]}"
# Each mechanic first met on a breather or normal level, stronger steps after weaker.
if command -v python3 > /dev/null; then
  python3 "$root/tools/levelgen/levelgen.py" --out "$root/levels" --check-order
  # The generator writes exactly the committed files 11-192.
  generated="$(mktemp -d)"
  python3 "$root/tools/levelgen/levelgen.py" --out "$generated"
  for n in $(seq 11 192); do
    if ! cmp -s "$generated/$n.json" "$root/levels/$n.json"; then
      echo "levels: FAIL: levelgen.py writes another levels/$n.json than the committed one" >&2
      rm -rf "$generated"
      exit 1
    fi
  done
  rm -rf "$generated"
  echo "levels: levelgen.py writes exactly the committed levels 11-192"
else
  echo "levels: SKIP the mechanics' order: no python3"
fi

if [ ! -x "$bot" ]; then
  echo "levels: SKIP the bot games: $bot is not built in this tree"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One greedy game per level on two workers; a level that does not load or a game that
# hangs (no panel within 600 game seconds) makes the bot exit 1. The whole run is
# bounded by the wall clock as well, so a stuck process cannot hold CI.
status=0
timeout 180 "$bot" --level-dir "$root/levels" --levels 1-192 --games 1 --policy greedy \
  --jobs 2 --max-game-seconds 600 --out "$work" || status=$?
if [ "$status" -eq 124 ]; then
  echo "levels: FAIL: the bot did not finish one game of every level within 180 s" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "levels: FAIL: the bot reported a level that does not load or a game that hangs" >&2
  exit 1
fi
wins="$(awk -F, 'NR > 1 { w += $4 } END { print w + 0 }' "$work/report.csv")"
echo "levels: 192 levels checked and each played once by the greedy bot ($wins won)"
