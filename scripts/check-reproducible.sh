#!/usr/bin/env bash
# Builds the package of the last commit twice, each time with scripts/package.sh in a fresh clone
# of its own (other folders, other path lengths, other file dates), and fails unless the two
# .deb files are the same bytes. It takes two full release builds, so CI does not run it; the
# packaging test checks the dates in a package and packs one build twice.
# On a difference the two unpacked packages are left in the folder it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse HEAD)
work=$(mktemp -d)

debs=()
for copy in a second-clone-at-a-longer-path; do
    git clone -q --no-checkout "$root" "$work/$copy"
    git -C "$work/$copy" checkout -q --detach "$commit"
    echo "Building the package in $work/$copy"
    "$work/$copy/scripts/package.sh" >"$work/$copy.log" 2>&1 || {
        tail -n 40 "$work/$copy.log" >&2
        exit 1
    }
    debs+=("$(ls "$work/$copy"/build-release/velarion_*.deb)")
done

if cmp "${debs[0]}" "${debs[1]}"; then
    echo "Two builds of $commit give the same package: $(sha256sum <"${debs[0]}" | cut -d' ' -f1)"
    rm -rf "$work"
    exit 0
fi
for i in 0 1; do
    dpkg-deb -R "${debs[$i]}" "$work/unpacked-$i"
done
echo "The packages differ; unpacked in $work/unpacked-0 and $work/unpacked-1:" >&2
diff -r --brief "$work/unpacked-0" "$work/unpacked-1" >&2 || true
# Dates, modes and owners, which the unpacked files do not show.
diff <(dpkg-deb --contents "${debs[0]}") <(dpkg-deb --contents "${debs[1]}") >&2 || true
diff <(ar tv "${debs[0]}") <(ar tv "${debs[1]}") >&2 || true
exit 1
