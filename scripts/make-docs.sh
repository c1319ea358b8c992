#!/usr/bin/env bash
# Makes every picture and animation in docs/ with the project's own commands, so
# the README never shows a stale picture. Run it after a change to anything they
# show, then commit docs/.
#   docs/hat-toggle.webp       the README's opening animation (sim/scenarios/hat-toggle.txt)
#   docs/wheel-open.png        vestaro-preview --height 720 --hover 0 --taken 0x10
#   docs/gesture-<item>.png    vestaro-gesture's contact sheets
#   docs/gesture-<item>.webp   vestaro-gesture --animate: behind, front and side
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset host >/dev/null
cmake --build --preset host --target vestaro-sim Vestaro vestaro-preview vestaro-gesture

out=out/docs
rm -rf "$out"
mkdir -p "$out" docs
build/host/sim/vestaro-sim --quiet --out "$out" sim/scenarios/hat-toggle.txt
build/host/sim/vestaro-preview --height 720 --hover 0 --taken 0x10 --out "$out/preview" >/dev/null
build/host/tools/vestaro-gesture --out "$out/gesture" --animate >/dev/null

cp "$out/hat-toggle.webp" docs/hat-toggle.webp
cp "$out/preview/wheel.png" docs/wheel-open.png
for item in hat mask shirt pants shoes chain watch; do
  cp "$out/gesture/gesture-$item.png" "$out/gesture/gesture-$item.webp" docs/
done
echo "docs/: $(du -cb docs/*.webp | tail -1 | cut -f1) bytes of animations," \
  "$(du -cb docs/* | tail -1 | cut -f1) bytes in all"
