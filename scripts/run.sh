#!/usr/bin/env bash
# Builds the program, prepares the demo program folder and starts Velarion in it.
# The folder's catalogue and works are made only once: what the user changes there stays.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${VELARION_DEMO_DIR:-$root/demo-folder}
"$root/scripts/build.sh"
"$root/scripts/prepare-demo.sh" "$folder"
exec "$folder/VELARION"
