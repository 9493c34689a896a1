#!/usr/bin/env bash
# Builds the Debian package: a release build of the programs alone in build-release/, then
# cpack, leaving build-release/velarion_<version>_<arch>.deb.
# Install it with: sudo apt install ./build-release/velarion_*_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
"$root/scripts/deps.sh"

# Debian's hardening flags; the file prefix map keeps the checkout's path out of the programs.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$root=."
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/velarion_*.deb
(cd "$build" && cpack -G DEB)
ls "$build"/velarion_*.deb
