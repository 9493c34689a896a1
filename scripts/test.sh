#!/usr/bin/env bash
# Builds everything, checks the formatting and runs the whole test suite; then builds and runs
# the suite again under the sanitizers and runs the fuzz targets for a bounded time. Under CI
# (CI set) warnings are errors. VELARION_QUICK=1 skips the sanitizer and fuzz runs (CI never
# sets it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
options=(-DBUILD_TESTING=ON)
if [ -n "${CI:-}" ]; then options+=(-DVELARION_WERROR=ON); fi
"$root/scripts/build.sh" "${options[@]}"
# The tree is formatted by its own .clang-format; an unformatted file fails the run.
"$root/scripts/check-format.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")
if [ -n "${VELARION_QUICK:-}" ]; then exit 0; fi
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh"
