#!/usr/bin/env bash
# Every shipped level file: the level checker on all of them, then one game of each
# with the greedy bot, in bounded time. Fails when a file breaks a rule, a level cannot
# be loaded or a game hangs. Builds nothing. Usage: levels.sh BUILD_DIR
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
"$checker" "${files[@]}"

if [ ! -x "$bot" ]; then
  echo "levels: SKIP the bot games: $bot is not built in this tree"
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# BOT_GAMES_PLACEHOLDER
