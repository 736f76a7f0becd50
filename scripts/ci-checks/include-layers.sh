#!/usr/bin/env bash
# The layers point one way. Every include of a project header is checked against the
# tables below: a platform module includes only the modules under it, a top-level folder
# only the folders under it, and the level model only itself and the standard library.
# Also fails on a cycle among the platform modules, on SDL or GL headers in game, menu,
# harness or bot code, and on gameplay tests including the menus or the runner.
# Usage: include-layers.sh [build-dir]   (the build folder is not needed; reads sources)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
self="scripts/ci-checks/$(basename "$0")"
status=0

# The platform modules (the first folder below platform/), bottom up, each with the
# modules it may include besides itself. A module names only modules from lines above
# it, so the table has no cycle; modules on no line of each other are beside each other
# (assets and engine; audio and store) and include nothing of one another.
platform_layers='
base:
render: base
assets: base render
engine: base render
nodes:  base render assets engine
ui:     base render assets engine nodes
audio:  base render assets engine nodes ui
store:  base render assets engine nodes ui
host:   base render assets engine nodes ui audio store
'

# The top-level folders, bottom up, each with the folders it may include besides itself.
folder_layers='
platform:
game:   platform
menus:  platform game
sim:    platform game menus
bot:    platform game menus sim
tools:  platform game menus sim bot
apps:   platform game menus sim bot tools
bench:  platform game menus sim bot tools
tests:  platform game menus sim bot tools apps
'

# Single headers a folder may include from a folder above it, as "folder header" lines.
# None today: gameplay is handed the player's progress and settings, it includes no menu.
exceptions='
'

# Folders sealed off from the rest: their files include only headers of the folder
# itself and of the C++ standard library (<vector>, <cstdint>: no folder, no extension).
# The level model plays by the rules alone, with no engine, file format or backend.
sealed='
game/level
'

sources() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort; }
mapfile -t folders < <(echo "$folder_layers" | sed -nE 's/^([a-z_]+):.*/\1/p')

# A folder holding sources that the table does not place would go unchecked.
for dir in */; do
    dir="${dir%/}"
    case "$dir" in build*) continue ;; esac
    if [ -n "$(sources "$dir" | head -1)" ] && ! printf '%s\n' "${folders[@]}" | grep -qx "$dir"; then
        echo "$dir/ holds sources but is not in the folder table of $self"
        status=1
    fi
done

# Every include line of every checked folder, as "file:line:text".
includes="$(sources "${folders[@]}" | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' || true)"

found="$(echo "$includes" | awk -v modules="$platform_layers" -v folders="$folder_layers" \
    -v exceptions="$exceptions" -v sealed="$sealed" '
    function table(text, allowed, known,    lines, n, i, parts, name, below, m, j) {
        n = split(text, lines, "\n")
        for (i = 1; i <= n; i++) {
            if (lines[i] !~ /:/) continue
            split(lines[i], parts, ":")
            name = parts[1]
            known[name] = 1
            allowed[name] = ""
            m = split(parts[2], below, " ")
            for (j = 1; j <= m; j++) allowed[name] = allowed[name] " " below[j]
        }
    }
    function may(allowed, from, to) { return index(allowed[from] " ", " " to " ") > 0 }
    function exists(path,    line, got) {
        got = (getline line < path) >= 0
        close(path)
        return got
    }
    BEGIN {
        table(modules, moduleAllowed, isModule)
        table(folders, folderAllowed, isFolder)
        n = split(exceptions, lines, "\n")
        for (i = 1; i <= n; i++) if (split(lines[i], p, " ") == 2) exception[p[1] " " p[2]] = 1
        n = split(sealed, lines, "\n")
        for (i = 1; i <= n; i++) if (lines[i] != "") sealedDirs[lines[i]] = 1
    }
    {
        file = $0; sub(/:.*/, "", file)
        text = $0; sub(/^[^:]*:[^:]*:/, "", text)
        line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
        quoted = text ~ /include[[:space:]]*"/
        header = text
        sub(/^[^<"]*[<"]/, "", header); sub(/[>"].*$/, "", header)
        where = file ":" line ": "
        dir = file; sub(/\/[^\/]*$/, "", dir)

        for (s in sealedDirs) {
            if (index(file, s "/") != 1) continue
            if (quoted) {
                ok = index(header, s "/") == 1 || (header !~ /\// && exists(dir "/" header))
            } else {
                ok = header ~ /^[a-z_0-9]+$/
            }
            if (!ok) print where s "/ includes " (quoted ? "\"" header "\"" : "<" header ">") \
                ": it includes only " s "/ headers and C++ standard headers such as <vector>"
        }

        # A quoted name without a folder is found next to the including file first.
        if (quoted && header !~ /\//) next
        split(file, f, "/"); split(header, h, "/")
        if (!(h[1] in isFolder)) next
        if (f[1] != h[1]) {
            if (!may(folderAllowed, f[1], h[1]) && !((f[1] " " header) in exception))
                print where f[1] "/ includes " h[1] "/ (\"" header "\"); " f[1] "/ may include" \
                    (folderAllowed[f[1]] == "" ? " no other folder" : ":" folderAllowed[f[1]])
        } else if (f[1] == "platform" && f[2] != h[2]) {
            if (!(f[2] in isModule)) {
                print where "platform/" f[2] " is not in the module table"
            } else if (!(h[2] in isModule)) {
                print where "\"" header "\": platform/" h[2] " is not in the module table"
            } else if (!may(moduleAllowed, f[2], h[2])) {
                print where "platform/" f[2] " includes platform/" h[2] " (\"" header "\"); " f[2] \
                    " may include" (moduleAllowed[f[2]] == "" ? " no other module" : ":" moduleAllowed[f[2]])
            }
        }
    }')"
if [ -n "$found" ]; then
    echo "includes against the layer directions (tables in $self):"
    echo "$found"
    status=1
fi

# Module edges "from to" between platform modules, for the cycle check: the table above
# allows none, and this says which modules form one if the table is ever loosened.
edges="$(echo "$includes" | grep -E '^platform/' |
    sed -nE 's#^platform/([a-z_0-9]+)/[^:]*:[0-9]+:[[:space:]]*\#[[:space:]]*include[[:space:]]*"platform/([a-z_0-9]+)/.*#\1 \2#p' |
    awk '$1 != $2' | sort -u || true)"
if [ -n "$edges" ]; then
    if ! loop="$(echo "$edges" | tsort 2>&1 >/dev/null)" || [ -n "$loop" ]; then
        echo "include cycle between platform modules:"
        echo "$loop" | sed 's/^tsort: //'
        echo "module edges (includer included):"
        echo "$edges" | sed 's/^/  /'
        status=1
    fi
fi

# The gameplay tests build without the menus (isles_game_tests links the harness alone,
# cmake/tests.cmake): of sim/ they include only the harness's headers, of menus/ nothing.
harness_headers='sim/(level_harness|soak_checks|play_recorder)\.h'
found="$(sources tests/game | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(menus|sim)/' |
    grep -vE "\"$harness_headers\"" || true)"
if [ -n "$found" ]; then
    echo "gameplay tests include the menus or the runner (they link the harness alone):"
    echo "$found"
    status=1
fi

found="$(echo "$includes" | grep -E '^(game|menus|sim|bot)/' |
    grep -E ':[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL/|KHR/)' || true)"
if [ -n "$found" ]; then
    echo "game code includes SDL or GL:"
    echo "$found"
    status=1
fi

if [ "$status" -eq 0 ]; then
    level="$(for s in $sealed; do if [ -d "$s" ]; then echo "$s/ sealed"; fi; done)"
    echo "include layers: $(echo "$includes" | grep -c . || true) includes follow the tables," \
        "platform modules acyclic ($(echo "$edges" | grep -c . || true) edges)," \
        "no SDL or GL in game code${level:+, $level}"
fi
exit "$status"
