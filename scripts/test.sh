#!/usr/bin/env bash
# Builds everything, checks the formatting and runs the whole test suite. Under CI (CI set)
# warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
options=(-DBUILD_TESTING=ON)
if [ -n "${CI:-}" ]; then options+=(-DVELARION_WERROR=ON); fi
"$root/scripts/build.sh" "${options[@]}"
# The tree is formatted by its own .clang-format; an unformatted file fails the run.
"$root/scripts/check-format.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
