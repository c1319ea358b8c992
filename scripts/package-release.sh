#!/usr/bin/env bash
# Packs a release: dist/vestaro-<version>-android.zip (or into OUT_DIR) holding
# libVestaro64.so, libVestaro.so, README.txt (for players), LICENSE and SHA256SUMS.
# <version> is the release's (mod/Version.h) on its tagged commit, else the
# release's version and the commit: vestaro-1.1+0123456789ab-android.zip.
# The same two libraries always give the same archive, byte for byte: fixed file
# order, times and modes.
#   scripts/package-release.sh LIBVESTARO64 LIBVESTARO [OUT_DIR]
# scripts/release.sh calls it with the Android builds; the tests with the ARM
# cross builds.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: scripts/package-release.sh LIBVESTARO64 LIBVESTARO [OUT_DIR]" >&2
  exit 2
fi
lib64=$(realpath "$1")
lib32=$(realpath "$2")
out=$(realpath -m "${3:-dist}")
for lib in "$lib64" "$lib32"; do
  [[ -f "$lib" ]] || { echo "package-release.sh: no library at $lib" >&2; exit 2; }
done

release=$(sed -n 's/^inline constexpr const char\* kModVersionText = "\(.*\)";$/\1/p' mod/Version.h)
[[ -n "$release" ]] || { echo "package-release.sh: no version in mod/Version.h" >&2; exit 1; }
grep -q "^## $release " CHANGELOG.md ||
  { echo "package-release.sh: CHANGELOG.md has no entry for $release" >&2; exit 1; }

# The archive is named by the release only from the commit tagged with it (the
# version itself, or v and the version) with nothing changed; any other commit is
# the release's version and the commit, and "-modified" when the tree holds
# changes that are not committed: what it holds is not that release.
version="$release"
if commit=$(git rev-parse --short=12 HEAD 2>/dev/null); then
  tagged=$(git tag --points-at HEAD | grep -Fx -e "$release" -e "v$release" || true)
  modified=$(git status --porcelain --untracked-files=no)
  if [[ -z "$tagged" || -n "$modified" ]]; then
    version="$release+$commit"
    [[ -z "$modified" ]] || version="$version-modified"
  fi
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/vestaro-$version"
files="$stage/vestaro-$version"
cp "$lib64" "$files/libVestaro64.so"
cp "$lib32" "$files/libVestaro.so"
sed "s/@VERSION@/$version/g" packaging/README.txt >"$files/README.txt"
cp LICENSE "$files/LICENSE"
(cd "$files" && sha256sum libVestaro64.so libVestaro.so >SHA256SUMS)
chmod 0644 "$files"/*
touch -d 1980-01-01T00:00:00Z "$files" "$files"/*

mkdir -p "$out"
archive="$out/vestaro-$version-android.zip"
rm -f "$archive"
# -X: no extra fields (their access and change times would differ from run to
# run); -D: no folder entries; the times are read in UTC.
(cd "$stage" && TZ=UTC zip -q -X -D "$archive" "vestaro-$version/libVestaro64.so" \
  "vestaro-$version/libVestaro.so" "vestaro-$version/README.txt" "vestaro-$version/LICENSE" \
  "vestaro-$version/SHA256SUMS")
echo "$archive"
