#!/usr/bin/env bash
# Builds the third-party libraries of the web build (SDL2, SDL2_mixer with Ogg Vorbis
# and MP3, libpng, zlib, libjpeg, FreeType, pugixml; RapidJSON's headers) as static
# WebAssembly libraries from Debian's source packages, pinned below by their Debian
# versions. The result is cached outside the checkout, in a folder keyed by those
# versions, the compiler's version and this recipe's revision: a warm machine reuses
# it, a fresh one builds it. Prints the prefix (include/, lib/) on its last line.
# Usage: scripts/web-deps.sh  (ISLES_WEB_DEPS_CACHE: the cache folder, default
# ${XDG_CACHE_HOME:-~/.cache}/sweet-isles/web-deps)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/web-env.sh
source "$root/scripts/web-env.sh"

# Source package = Debian version. Bump RECIPE when a build flag below changes.
RECIPE=3
PINS=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u6
  libjpeg-turbo=1:2.1.5-2
  libogg=1.3.5-3
  libvorbis=1.3.7-1
  freetype=2.12.1+dfsg-5+deb12u4
  pugixml=1.13-0.2
  libsdl2=2.26.5+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
)

emver="$(emcc --version | sed -n '1{s/.*) //; s/ .*//; p}')" # all read: head would close the pipe on emcc
key="$(printf '%s\n' "recipe=$RECIPE" "emcc=$emver" "${PINS[@]}" | sha256sum | cut -c1-16)"
cache="${ISLES_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/sweet-isles/web-deps}"
prefix="$cache/$key/prefix"
if [ -e "$cache/$key/complete" ]; then
  echo "$prefix"
  exit 0
fi

# apt-get source needs deb-src lines for the suites the machine already uses.
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "web-deps: adding Debian's source suites to apt" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO tee /etc/apt/sources.list.d/sweet-isles-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update -q >&2
fi

work="$cache/$key/work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
jobs="$(nproc)"
log="$cache/$key/build.log"
: >"$log"
echo "web-deps: building into $prefix (log: $log)" >&2

# Unpacks one pinned source package and prints its folder.
fetch() {
  local name="$1" pin ver
  for pin in "${PINS[@]}"; do
    [ "${pin%%=*}" = "$name" ] && ver="${pin#*=}"
  done
  (cd "$work" && apt-get source -q --only-source "$name=$ver" >>"$log" 2>&1) || {
    echo "web-deps: FAIL: apt-get source $name=$ver (see $log)" >&2
    exit 1
  }
  local upstream="${ver#*:}"
  upstream="${upstream%-*}"
  upstream="${upstream%+dfsg}"
  upstream="${upstream%.dfsg}"
  find "$work" -maxdepth 1 -mindepth 1 -type d -name "*${upstream}*" | head -1
}

# Common CMake arguments: static, released, installed into the prefix, libraries and
# their find modules looked up in the prefix only.
cmake_lib() {
  local src="$1" name="$2"
  shift 2
  echo "web-deps: $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
    cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$log" 2>&1 || {
    echo "web-deps: FAIL: $name (the end of $log:)" >&2
    tail -30 "$log" >&2
    exit 1
  }
}

src="$(fetch zlib)"
echo "web-deps: zlib" >&2
(cd "$src" && emconfigure ./configure --static --prefix="$prefix" >>"$log" 2>&1 &&
  emmake make -j "$jobs" libz.a >>"$log" 2>&1 && emmake make install >>"$log" 2>&1) || {
  echo "web-deps: FAIL: zlib (see $log)" >&2
  exit 1
}

cmake_lib "$(fetch libpng1.6)" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
cmake_lib "$(fetch libjpeg-turbo)" libjpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
cmake_lib "$(fetch libogg)" libogg -DINSTALL_DOCS=OFF
cmake_lib "$(fetch libvorbis)" libvorbis -DOGG_ROOT="$prefix"
# FreeType unpacks compressed fonts with the zlib above (its own copy would clash).
cmake_lib "$(fetch freetype)" freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib "$(fetch pugixml)" pugixml -DPUGIXML_BUILD_TESTS=OFF
# No threads in the web build: SDL's thread and timer parts are its single-thread stubs.
# SDL2_mixer links vorbisfile in (its default loads it at run time, which a page cannot).
cmake_lib "$(fetch libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
cmake_lib "$(fetch libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_MP3=ON \
  -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# RapidJSON is headers only: Debian's own copy (rapidjson-dev) goes into the prefix, so
# the web build never searches the machine's /usr/include.
mkdir -p "$prefix/include"
cp -r /usr/include/rapidjson "$prefix/include/"

rm -rf "$work"
printf '%s\n' "recipe=$RECIPE" "emcc=$emver" "${PINS[@]}" >"$cache/$key/complete"
echo "$prefix"
