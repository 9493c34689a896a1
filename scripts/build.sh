#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (programs in build/program/).
# Extra arguments go to the configure step, e.g. -DBUILD_TESTING=OFF for the programs alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The tests are built by default, and configuring them looks for their tools.
needs=test
for argument in "$@"; do
    if [ "$argument" = -DBUILD_TESTING=OFF ]; then needs=run; fi
done
"$root/scripts/deps.sh" "$needs"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
