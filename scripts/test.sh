#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Under CI (CI set) warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
options=(-DBUILD_TESTING=ON)
if [ -n "${CI:-}" ]; then options+=(-DVELARION_WERROR=ON); fi
"$root/scripts/build.sh" "${options[@]}"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
