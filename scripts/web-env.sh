# Sourced by the web scripts: installs what the web build needs from Debian (emscripten,
# chromium, the source-package tools) when missing, and sets up Debian's emscripten,
# which runs on Debian's own python3 and node modules (another python3 or a NODE_PATH
# first in PATH breaks it).
web_packages=(emscripten dpkg-dev chromium rapidjson-dev nodejs)
web_missing=()
for p in "${web_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    web_missing+=("$p")
  fi
done
if [ ${#web_missing[@]} -gt 0 ]; then
  echo "Installing: ${web_missing[*]}" >&2
  web_sudo=""
  [ "$(id -u)" -ne 0 ] && web_sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $web_sudo apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $web_sudo apt-get install -y -q --no-install-recommends \
    "${web_missing[@]}" >&2
fi
export PATH="/usr/bin:$PATH"
export NODE_PATH=/usr/share/nodejs
# emscripten's cache is frozen in /usr/share; its own config finds LLVM and node.
unset EMSDK EM_CONFIG
