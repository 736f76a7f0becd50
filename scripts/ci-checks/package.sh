#!/usr/bin/env bash
# The Debian package: builds it with CPack from the built tree, installs it with dpkg
# (apt-get -f install brings what is missing), checks the copyright file (Debian's
# machine-readable format) is there, validates the desktop entry and the AppStream
# metainfo (with desktop-file-validate and appstreamcli, when installed), starts the installed game (no ISLES_ASSETS: it must find its own
# assets) under a virtual X server and checks its first screen, then removes the
# package again. Needs root (or sudo). Usage: package.sh BUILD_DIR
# Set ISLES_XVFB_DISPLAY=N to run the X server on display N instead of a free one.
set -euo pipefail
build="$(cd "${1:?usage: package.sh BUILD_DIR}" && pwd)"
check="$build/bin/isles-imgcheck"
app_id=org.sweetisles.SweetIsles
fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}
[ -e "$build/CPackConfig.cmake" ] || fail "$build/CPackConfig.cmake is missing (configure the tree)"
[ -e "$build/bin/sweet-isles" ] && [ -e "$check" ] || fail "build the tree first"
for tool in dpkg apt-get cpack xvfb-run; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || fail "installing a package needs root (or sudo)"
  SUDO=(sudo)
fi
if dpkg-query -W -f='${Status}' sweet-isles 2>/dev/null | grep -q "ok installed"; then
  fail "a sweet-isles package is already installed here; this check leaves it alone"
fi

work="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    "${SUDO[@]}" dpkg -r sweet-isles >"$work/remove.log" 2>&1 || cat "$work/remove.log" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "package: building the .deb"
cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$work"/pkg/sweet-isles_*.deb 2>/dev/null | head -n1)"
[ -n "$deb" ] || fail "cpack made no .deb"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package: $(basename "$deb"), Depends: $depends"
case "$depends" in
*libsdl2-2.0-0*) ;;
*) fail "the package's dependencies were not filled in (no libsdl2-2.0-0)" ;;
esac

echo "package: installing"
installed=1
if ! "${SUDO[@]}" dpkg -i "$deb" >"$work/install.log" 2>&1; then
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q >>"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "the package could not be installed"; }
fi
dpkg-query -W -f='${Status}' sweet-isles | grep -q "ok installed" || fail "not installed"
for f in /usr/bin/sweet-isles /usr/share/sweet-isles/res/loading_page.jpg \
  /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/sweet-isles.png \
  /usr/share/icons/hicolor/128x128/apps/sweet-isles.png \
  /usr/share/icons/hicolor/256x256/apps/sweet-isles.png \
  /usr/share/doc/sweet-isles/copyright; do
  [ -e "$f" ] || fail "$f was not installed"
done
copyright=/usr/share/doc/sweet-isles/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$copyright does not open with the machine-readable format's Format line"
grep -q '^Files: \*$' "$copyright" && grep -q '^License: Expat$' "$copyright" ||
  fail "$copyright names no licence for all files"

if command -v desktop-file-validate >/dev/null 2>&1; then
  echo "package: validating the desktop entry"
  desktop-file-validate /usr/share/applications/$app_id.desktop || fail "desktop-file-validate"
else
  echo "package: desktop-file-validate is not installed; the desktop entry goes unchecked"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  echo "package: validating the metainfo"
  appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml ||
    fail "appstreamcli validate"
else
  echo "package: appstreamcli is not installed; the metainfo goes unchecked"
fi

echo "package: starting the installed game"
xvfb=(-a)
[ -n "${ISLES_XVFB_DISPLAY:-}" ] && xvfb=(-n "$ISLES_XVFB_DISPLAY")
shot="$work/installed.png"
status=0
(
  cd "$work"
  unset ISLES_ASSETS
  export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  timeout 180 xvfb-run "${xvfb[@]}" -s "-screen 0 1280x1024x24" /usr/bin/sweet-isles \
    --window 384x568 --store "$work/progress.xml" --screenshot "$shot" --after 1.0
) >"$work/game.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$shot" ]; then
  cat "$work/game.log" >&2
  fail "the installed game exited with $status and left no screenshot"
fi
# The loading page's background, compared with the installed picture where only it
# shows (the same regions as the desktop check).
"$check" "$shot" --size 384x568 --reference /usr/share/sweet-isles/res/loading_page.jpg \
  --design 768x1136 --tolerance 24 \
  --region 40,40,160,120 --region 304,40,160,120 --region 568,40,160,120 \
  --region 40,220,200,120 --region 528,220,200,120 \
  --region 20,1060,120,60 --region 628,1060,120,60 || fail "the installed game's first screen"

echo "package: removing"
"${SUDO[@]}" dpkg -r sweet-isles >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "dpkg -r"; }
installed=0
[ ! -e /usr/bin/sweet-isles ] || fail "/usr/bin/sweet-isles is still there after removal"
echo "package: ok"
