#!/usr/bin/env bash
# Every C++ source under version control is formatted with the repository's
# .clang-format: clang-format in dry-run mode, warnings as errors. Fix a failure with
# `clang-format -i FILE`. Usage: format.sh [build-dir]   (the build folder is not needed)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: FAIL: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find apps bench game menus platform sim tests tools \
        \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "format: the files above are not formatted; run clang-format -i on them" >&2
    exit 1
fi
echo "format: ${#files[@]} files formatted"
