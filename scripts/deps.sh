#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev libxcb1-dev
    fontconfig fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
    xvfb x11-utils xdotool imagemagick xclip python3 python3-pil python3-xlib icewm
    wbulgarian antiword
    libhyphen-dev libhyphen0 hyphen-bg
    qt6-translations-l10n
    clang-format-14
    dpkg-dev file desktop-file-utils appstream groff-base man-db
    clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
