#!/usr/bin/env bash
# Makes every picture and animation in docs/ with the project's own commands, so
# the README never shows a stale picture. Run it after a change to anything they
# show, then commit docs/.
#   docs/hat-toggle.webp       the README's opening animation (sim/scenarios/hat-toggle.txt)
#   docs/hat-back.webp         the hat put back (sim/scenarios/hat-back.txt)
#   docs/wheel-open.png        vestaro-preview --height 720 --hover 0 --taken shoes
#   docs/how-to-use.png        the same with --labels: what is what
#   docs/gesture-<item>.png    vestaro-gesture's contact sheets
#   docs/gesture-<item>.webp   vestaro-gesture --animate: behind, front and side
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh demo
cmake --preset demo >/dev/null
cmake --build --preset demo

out=out/docs
rm -rf "$out"
mkdir -p "$out" docs
for scenario in hat-toggle hat-back; do
  build/demo/sim/vestaro-sim --quiet --out "$out" "sim/scenarios/$scenario.txt"
  cp "$out/$scenario.webp" "docs/$scenario.webp"
done
build/demo/sim/vestaro-preview --height 720 --hover 0 --taken shoes --labels --out "$out/preview" >/dev/null
build/demo/tools/vestaro-gesture --out "$out/gesture" --animate >/dev/null

cp "$out/preview/wheel.png" docs/wheel-open.png
cp "$out/preview/wheel-labelled.png" docs/how-to-use.png
for item in hat mask shirt pants shoes chain watch; do
  cp "$out/gesture/gesture-$item.png" "$out/gesture/gesture-$item.webp" docs/
done
# The README's animations together stay under 6 MB, so its page loads quickly.
animations=$(du -cb docs/*.webp | tail -1 | cut -f1)
echo "docs/: $animations bytes of animations, $(du -cb docs/* | tail -1 | cut -f1) bytes in all"
if ((animations > 6000000)); then
  echo "the animations in docs/ are over 6 MB: make them smaller (screen size, EVERY)" >&2
  exit 1
fi
