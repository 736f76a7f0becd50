#!/usr/bin/env bash
# Summarises a --stats CSV: frames, the p50 / p99 / max of update + draw microseconds,
# the worst frame and the most draw calls. FIRST and LAST (frame numbers) narrow it
# to a stretch of the run, e.g. the frames of one combination.
# Usage: frame-summary.sh STATS.csv [FIRST LAST]
set -euo pipefail
csv="${1:?usage: frame-summary.sh STATS.csv [FIRST LAST]}"
first="${2:-0}"
last="${3:-999999999}"
awk -F, -v first="$first" -v last="$last" '
  NR == 1 || $1 < first || $1 > last { next }
  { cost = $3 + $4; print cost, $1, $5 }' "$csv" |
  sort -n |
  awk '
    { cost[NR] = $1; frame[NR] = $2; if ($3 > calls) calls = $3 }
    END {
      if (NR == 0) { print "no frames"; exit 1 }
      p50 = cost[int((NR - 1) * 0.50) + 1]; p99 = cost[int((NR - 1) * 0.99) + 1]
      printf "frames %d  update+draw us: p50 %.1f  p99 %.1f  max %.1f (frame %d)  draw calls max %d\n",
             NR, p50, p99, cost[NR], frame[NR], calls
    }'
