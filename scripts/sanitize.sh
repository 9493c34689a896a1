#!/usr/bin/env bash
# Builds the whole suite with clang under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (kept between runs, so builds are incremental) and runs it, end-to-end suite
# included. A sanitizer report from any process fails the run. Under CI warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/sanitizer-env.sh"
"$root/scripts/deps.sh" test
options=(-DBUILD_TESTING=ON -DVELARION_SANITIZE=ON)
if [ -n "${CI:-}" ]; then options+=(-DVELARION_WERROR=ON); fi
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ "${options[@]}" >/dev/null
cmake --build "$root/build-sanitize" -j"$(nproc)"

rm -rf "$sanitizer_reports"
mkdir -p "$sanitizer_reports"
status=0
(cd "$root/build-sanitize" && ctest --output-on-failure -j"$(nproc)") || status=1
check_sanitizer_reports || status=1
exit $status
