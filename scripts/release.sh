#!/usr/bin/env bash
# A release for players: builds libVestaro64.so (arm64-v8a) and libVestaro.so
# (armeabi-v7a) with the Android NDK, then packs them with a player README, the
# licence and their SHA-256 sums into dist/vestaro-<version>-android.zip.
#   ANDROID_NDK=/path/to/android-ndk scripts/release.sh
# The same commit gives the same libraries and the same archive, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${ANDROID_NDK:-}" ]]; then
  echo "release.sh: ANDROID_NDK is not set: it must name an Android NDK, r22 or newer" >&2
  exit 2
fi
scripts/setup.sh release
cmake --workflow --preset android-arm64-v8a
cmake --workflow --preset android-armeabi-v7a
scripts/package-release.sh dist/arm64-v8a/libVestaro64.so dist/armeabi-v7a/libVestaro.so dist
