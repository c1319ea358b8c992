#!/usr/bin/env bash
# No function in the library's folders is longer than 80 lines (a screen):
# clang-tidy's function-size check over every library source, with the compile
# commands of the clang preset (configured here if it is not yet).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/clang
[[ -f "$build/compile_commands.json" ]] || cmake --preset clang >/dev/null
sources=$(git ls-files 'core/*.cpp' 'platform/*.cpp' 'raster/*.cpp' 'input/*.cpp' 'anim/*.cpp' \
  'clothing/*.cpp' 'overlay/*.cpp' 'mod/*.cpp')
config='{Checks: "-*,readability-function-size", WarningsAsErrors: "*",
         CheckOptions: [{key: readability-function-size.LineThreshold, value: 80}]}'
# shellcheck disable=SC2086
clang-tidy -p "$build" --quiet --config="$config" $sources 2>/dev/null
echo "no library function is longer than 80 lines"
