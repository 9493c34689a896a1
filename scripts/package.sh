#!/usr/bin/env bash
# Builds the Debian package: a release build of the programs alone in build-release/, then
# cpack, leaving build-release/velarion_<version>_<arch>.deb.
# Install it with: sudo apt install ./build-release/velarion_*_amd64.deb
# Two builds of the same commit give the same bytes (scripts/check-reproducible.sh shows it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
"$root/scripts/deps.sh" package

# Every date in the package is the last commit's, not the build's: cpack dates each file and
# archive by it. Outside a git checkout the newest changelog entry's date stands in. A date
# already given by the caller wins, as everywhere in Debian.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ -e "$root/.git" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/packaging/changelog" -S Timestamp)
    fi
fi
export SOURCE_DATE_EPOCH
# cpack gives the archive's members the modes of the files it writes.
umask 022

# Debian's hardening flags; the file prefix map keeps the checkout's path out of the programs.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$root=."
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/velarion_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/velarion_*.deb)

# A path of this checkout inside the package would tell where it was built and differ between
# two builds of the same tree.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
if grep -rl --binary-files=text -F "$root" "$unpacked"; then
    echo "The package holds the build path $root in the files above." >&2
    exit 1
fi
echo "$package"
