#!/usr/bin/env bash
# The layers point one way. Fails when the modules of platform/ (base, render, engine,
# nodes, ...) include each other in a cycle, when platform/ includes the game, the menus
# or the runner, when gameplay includes a menu header (the world map's statics that
# gameplay shares are the one exception), or when game code includes SDL or GL.
# Usage: include-cycles.sh [build-dir]   (the build folder is not needed; reads sources)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
status=0

sources() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort; }

# Module edges "from to" between platform modules (the first folder below platform/).
edges="$(sources platform | while read -r file; do
    from="$(echo "$file" | cut -d/ -f2)"
    grep -oE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"platform/[a-z_0-9]+/' "$file" |
        sed -E 's#.*"platform/([a-z_0-9]+)/#\1#' |
        while read -r to; do
            [ "$from" != "$to" ] && echo "$from $to"
        done
done | sort -u)"

if [ -n "$edges" ]; then
    if ! loop="$(echo "$edges" | tsort 2>&1 >/dev/null)" || [ -n "$loop" ]; then
        echo "include cycle between platform modules:"
        echo "$loop" | sed 's/^tsort: //'
        echo "module edges (includer included):"
        echo "$edges" | sed 's/^/  /'
        status=1
    fi
fi

# Lists lines of the given folders that include a header matching the pattern.
forbidden() {
    local pattern="$1"
    shift
    sources "$@" | xargs -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]+[<\"]($pattern)" || true
}

found="$(forbidden 'game/|menus/|sim/|apps/' platform)"
if [ -n "$found" ]; then
    echo "platform/ includes the game, the menus or the runner:"
    echo "$found"
    status=1
fi

found="$(forbidden 'SDL|GL/|GLES|EGL/|KHR/' game menus sim)"
if [ -n "$found" ]; then
    echo "game code includes SDL or GL:"
    echo "$found"
    status=1
fi

found="$(forbidden 'menus/' game | grep -v '"menus/island_page_view\.h"' || true)"
if [ -n "$found" ]; then
    echo "gameplay includes a menu header (leave for the menus through game/core/navigation.h):"
    echo "$found"
    status=1
fi

# Through that one header gameplay uses the shared statics only, not the world map.
found="$(sources game | xargs -r grep -nE 'IslandPageView::' |
    grep -vE 'IslandPageView::(unlockLevelNumber|isLandOpenValue|levelNumberOpenValue|soundVolume)\b' |
    grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)"
if [ -n "$found" ]; then
    echo "gameplay uses the world map beyond its shared statics:"
    echo "$found"
    status=1
fi

if [ "$status" -eq 0 ]; then
    echo "include layers: platform modules acyclic ($(echo "$edges" | grep -c . || true) edges)," \
        "no game, menu, SDL or GL includes where they do not belong"
fi
exit "$status"
