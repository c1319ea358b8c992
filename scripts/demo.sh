#!/usr/bin/env bash
# Builds the library, the simulator and its tools (vestaro-preview,
# vestaro-gesture, vestaro-check-game) for this machine in build/demo, a folder
# of its own (the test presets' folders stay as they were), and plays the demo
# scenario: the log is printed as the game would write it, screenshots and
# demo.webp go to out/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh demo
cmake --preset demo >/dev/null
cmake --build --preset demo
./build/demo/sim/vestaro-sim --out out/demo sim/scenarios/demo.txt
echo "screenshots and the animation demo.webp: $(pwd)/out/demo"
