#!/usr/bin/env bash
# Every test suite: formatting and function size, then build and test on the host, with
# AddressSanitizer + UndefinedBehaviorSanitizer, with ThreadSanitizer, with
# clang (the NDK's compiler), each fuzz target for a short fixed number of
# inputs, and for 64-bit and 32-bit ARM under qemu-user; then the release
# packaging on the two ARM builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh tests

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
echo "== function size"
scripts/check-function-size.sh

for preset in host asan tsan clang fuzz arm64 armv7; do
  echo "== $preset"
  cmake --workflow --preset "$preset"
done
echo "== release packaging"
scripts/check-release.sh
echo "all suites passed"
