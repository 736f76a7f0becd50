#!/usr/bin/env bash
# The generated asset set must be the same bytes on every build: runs the built
# generator twice, with different worker counts, into two empty folders and compares
# every file, and checks that the build's own asset root matches too.
# Usage: assets-reproducible.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: assets-reproducible.sh BUILD_DIR}"
gen="$build/bin/isles-assetgen"
if [ ! -x "$gen" ]; then
  echo "assets-reproducible: FAIL: $gen is missing (build the tree first)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$gen" --threads 1 "$work/a" 2>"$work/a.log"
"$gen" --threads 4 "$work/b" 2>"$work/b.log"
count="$(find "$work/a" -type f | wc -l)"
if [ "$count" -eq 0 ]; then
  echo "assets-reproducible: FAIL: the generator wrote nothing" >&2
  exit 1
fi
if ! diff -r "$work/a" "$work/b" >"$work/diff.txt"; then
  echo "assets-reproducible: FAIL: two runs differ:" >&2
  head -20 "$work/diff.txt" >&2
  exit 1
fi
# The build's asset root holds the level files as well; compare only generated files.
if [ -d "$build/assets" ]; then
  while IFS= read -r f; do
    rel="${f#"$work/a/"}"
    if ! cmp -s "$f" "$build/assets/$rel"; then
      echo "assets-reproducible: FAIL: $build/assets/$rel differs from a fresh run" >&2
      exit 1
    fi
  done < <(find "$work/a" -type f)
fi
echo "assets-reproducible: OK: $count files identical across runs"
