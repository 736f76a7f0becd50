#!/usr/bin/env bash
# Every shipped level must load and play to its win or fail panel: the bot plays each
# level file in the build's asset root once (greedy, fixed seed). A level that does not
# load, a game that hangs or a board that gets stuck fails the check with the bot's
# message. Cost: about 0.06 s of CPU per level (192 levels: 15 s on 2 cores, measured
# with `taskset -c 0,1`).
# Usage: bot-every-level.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: bot-every-level.sh BUILD_DIR}"
bot="$build/bin/isles-bot"
if [ ! -x "$bot" ]; then
  echo "bot-every-level: FAIL: $bot is missing (build the tree first)" >&2
  exit 1
fi
levels="$build/assets/Level"
last=0
for f in "$levels"/*.json; do
  n="$(basename "$f" .json)"
  if [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -gt "$last" ]; then
    last="$n"
  fi
done
if [ "$last" -eq 0 ]; then
  echo "bot-every-level: FAIL: no level files in $levels" >&2
  exit 1
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if ! "$bot" --levels "1-$last" --games 1 --policy greedy --seed 1 --jobs 2 --out "$out" \
    2>"$out/log"; then
  echo "bot-every-level: FAIL: levels 1-$last:" >&2
  grep -v '^\[' "$out/log" >&2 || true
  exit 1
fi
echo "bot-every-level: ok: levels 1-$last each played once ($(tail -1 "$out/log"))"
