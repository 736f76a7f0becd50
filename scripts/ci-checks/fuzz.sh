#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with Debian's clang in their own folder
# (build-fuzz/, only what the fuzzers need) and runs each on its committed seed corpus
# for a short, bounded time. Any crash, sanitizer report, leak or time-out fails the
# check and leaves the input that caused it in build-fuzz/findings/.
# The fuzzers run as many at a time as there are cores (ISLES_FUZZ_JOBS), each for the
# full time on a core of its own: on 2 cores, 8 x 15 s take 60 s.
# Usage: fuzz.sh BUILD_DIR   (its assets/ is the fuzzers' asset root)
# Long runs (docs/fuzzing.md): ISLES_FUZZ_SECONDS=1800 ISLES_FUZZ_PARALLEL=1 fuzz.sh build
set -euo pipefail
build="$(cd "${1:?usage: fuzz.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${ISLES_FUZZ_DIR:-$root/build-fuzz}"
seconds="${ISLES_FUZZ_SECONDS:-15}"
# ISLES_FUZZ_PARALLEL=1: all at once, whatever the number of cores.
parallel="${ISLES_FUZZ_PARALLEL:-0}"
at_once="${ISLES_FUZZ_JOBS:-$(nproc)}"
jobs="${ISLES_FUZZ_BUILD_JOBS:-$(nproc)}"

if [ ! -d "$build/assets/res" ]; then
  echo "fuzz: FAIL: $build/assets is missing (build the tree first)" >&2
  exit 1
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: FAIL: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

mkdir -p "$out"
cmake -S "$root" -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DISLES_FUZZ=ON -DISLES_DESKTOP=OFF -DISLES_WERROR=ON \
  > "$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out" --target fuzzers -j"$jobs" > "$out/build.log" 2>&1 ||
  { tail -50 "$out/build.log" >&2; exit 1; }

export ISLES_ASSETS="$build/assets"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
mkdir -p "$out/findings" "$out/logs"

# One fuzzer: the grown corpus is kept in build-fuzz/corpus/NAME, the seeds stay as
# committed. A single input may take up to 25 s (a script that waits game minutes).
run_one() {
  local name="$1"
  local corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  "$out/bin/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
    -max_len=16384 -print_final_stats=1 -artifact_prefix="$out/findings/$name-" \
    "$corpus" "$root/tests/fuzz/corpus/$name" > "$out/logs/$name.log" 2>&1
}

names=()
for src in "$root"/tests/fuzz/*_fuzz.cpp; do
  n="$(basename "$src" _fuzz.cpp)"
  names+=("$n")
done

failed=0
report() {
  local name="$1" status="$2"
  local runs cov
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$name.log" | grep -o '[0-9]*$' || true)"
  cov="$(grep -o 'cov: [0-9]*' "$out/logs/$name.log" | tail -1 || true)"
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $name: ${runs:-?} runs in ${seconds}s, ${cov:-cov: ?}, no findings"
  else
    echo "fuzz: FAIL: $name (status $status); log $out/logs/$name.log" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$out/logs/$name.log" | head -20 >&2 || true
    failed=1
  fi
}

if [ "$parallel" = 1 ]; then
  at_once="${#names[@]}"
fi
if ! [ "$at_once" -ge 1 ] 2>/dev/null; then
  echo "fuzz: FAIL: ISLES_FUZZ_JOBS must be a whole number of at least 1 (got '$at_once')" >&2
  exit 1
fi
# A pool of at most $at_once fuzzers; each is reported when it ends.
declare -A running=()
next=0
while [ "$next" -lt "${#names[@]}" ] || [ "${#running[@]}" -gt 0 ]; do
  if [ "$next" -lt "${#names[@]}" ] && [ "${#running[@]}" -lt "$at_once" ]; then
    run_one "${names[$next]}" &
    running[$!]="${names[$next]}"
    next=$((next + 1))
    continue
  fi
  status=0
  done_pid=""
  wait -n -p done_pid "${!running[@]}" || status=$?
  report "${running[$done_pid]}" "$status"
  unset "running[$done_pid]"
done

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "fuzz: OK: ${#names[@]} fuzzers, ${seconds}s each, no findings"
