#!/usr/bin/env bash
# deps.sh [run|package|test]: installs the Debian packages that a command needs, when missing.
#   run      building the programs and running them (scripts/run.sh, scripts/build.sh); the default
#   package  run's, and making the Debian package (scripts/package.sh)
#   test     package's, and the tools of the test suite (scripts/test.sh, scripts/sanitize.sh)
# Without root and without sudo it names the packages to install and fails.
set -euo pipefail

# The compiler, Qt and the libraries the programs link, and what the program reads or starts
# at run time: fonts, the Bulgarian Qt translations and hyphenation patterns, antiword.
run_packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev libxcb1-dev
    libhyphen-dev libhyphen0 hyphen-bg
    fontconfig fonts-liberation2 qt6-translations-l10n
    antiword
)
# dpkg-buildflags and dpkg-shlibdeps; cpack finds the programs with file.
package_packages=(
    dpkg-dev file
)
# One group a line, so that a tool joins the group it serves.
test_packages=(
    # The tests' own fonts (tests/fonts/fonts.conf): DejaVu, whose math face has no Cyrillic.
    fonts-dejavu-core fonts-dejavu-extra
    # The faces of the benchmark's verify matrix (bench/verify-faces.sh): URW's base 35, which
    # Ghostscript brings to most desktops. The tests never see them (tests/fonts/fonts.conf).
    fonts-urw-base35
    # The end-to-end suite: an X server, real input, screenshots and the clipboard.
    xvfb x11-utils xdotool imagemagick xclip python3 python3-pil python3-xlib
    # A light window manager with a taskbar, for the suite's runs on a desktop.
    icewm
    # The packaging checks: the desktop's own validators and man.
    desktop-file-utils appstream groff-base man-db
    # The benchmark's Bulgarian word list, and a real Bulgarian text for its typography figures.
    wbulgarian fortunes-bg
    # The formatting check, and the sanitizer and fuzz builds.
    clang-format-14 clang libclang-rt-14-dev llvm
)

case "${1:-run}" in
run) packages=("${run_packages[@]}") ;;
package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

ask_for_them() {
    echo "Install these packages as root, then run this again:" >&2
    echo "    apt-get install ${missing[*]}" >&2
    exit 1
}

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    ask_for_them
fi
echo "Installing: ${missing[*]}"
# Through env, because sudo drops the caller's environment.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
{ "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; } || ask_for_them
