#!/usr/bin/env bash
# Game seconds per CPU second of the runner over a folder of scripts, one after another:
# each script's last dump time summed, over its user + system CPU summed (decode threads
# included). Usage: runner-rate.sh BUILD SCRIPT-DIR [GLOB]   (GLOB defaults to long-*.txt)
set -u
b=$1; cd "$2" || exit 1
glob=${3:-long-*.txt}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
tg=0; tc=0
for s in $glob; do
  /usr/bin/time -o "$tmp/time" -f "%U %S" "$b/bin/isles-sim" "$s" > "$tmp/out" 2>/dev/null
  g=$(grep -o '"t":[0-9.]*' "$tmp/out" | tail -1 | cut -d: -f2)
  tg=$(echo "$tg + ${g:-0}" | bc -l)
  tc=$(echo "$tc + $(awk '{print $1 + $2}' "$tmp/time")" | bc -l)
done
echo "game s $tg, CPU s $tc, $(echo "$tg / $tc" | bc -l | cut -c1-7) game s per CPU s"
