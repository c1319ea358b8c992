#!/usr/bin/env bash
# Builds the library and the simulator for this machine and plays the demo
# scenario: the log is printed as the game would write it, screenshots go to out/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset host >/dev/null
cmake --build --preset host --target vestaro-sim Vestaro
./build/host/sim/vestaro-sim --out out/demo sim/scenarios/demo.txt
echo "screenshots: $(pwd)/out/demo"
