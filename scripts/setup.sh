#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the end-to-end runs need, when any is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config python3
          qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-svg-dev libgl-dev
          fonts-roboto-unhinted fonts-material-design-icons-iconfont fonts-dejavu-core
          libzstd-dev libpcre2-dev libxcb1-dev libbenchmark-dev clang-14 libclang-rt-14-dev
          xvfb xdotool xclip x11-utils imagemagick openbox matchbox-window-manager tesseract-ocr
          dbus at-spi2-core python3-pyatspi)
# node and npm run the parser's comparison with its reference: the distribution's, unless a node
# that brings its own npm is installed.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
