#!/usr/bin/env bash
# Builds what running needs (the two programs and the demo data, not the tests), prepares the
# demo program folder and starts Velarion in it.
# The folder's catalogue and works are made only once: what the user changes there stays.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${VELARION_DEMO_DIR:-$root/demo-folder}
"$root/scripts/deps.sh" run
# An existing build folder keeps its configuration, BUILD_TESTING included; a first one is made
# without the tests, whose tools running does not install. Either way only the targets running
# needs are built.
[ -f "$root/build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target VELARION REVO velarion_demo_data
"$root/scripts/prepare-demo.sh" "$folder"
exec "$folder/VELARION"
