#!/usr/bin/env bash
# No function in the library's folders is longer than 80 lines (a screen):
# clang-tidy's function-size check over every library source and, through them,
# every library header they include (core/ is headers only), with the compile
# commands of the clang preset (configured here).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/clang
cmake --preset clang >/dev/null  # the compile commands of every current source
sources=$(git ls-files 'core/*.cpp' 'platform/*.cpp' 'raster/*.cpp' 'input/*.cpp' 'anim/*.cpp' \
  'clothing/*.cpp' 'overlay/*.cpp' 'mod/*.cpp')
config='{Checks: "-*,readability-function-size", WarningsAsErrors: "*",
         CheckOptions: [{key: readability-function-size.LineThreshold, value: 80}]}'
# Headers are seen through the build's views of the folders (build/*/views/F/F/).
folders='core|platform|raster|input|anim|clothing|overlay|mod'
# shellcheck disable=SC2086
clang-tidy -p "$build" --quiet --config="$config" --header-filter="/($folders)/[^/]+\.h$" \
  $sources 2>/dev/null
echo "no library function (sources and headers) is longer than 80 lines"
