#!/usr/bin/env bash
# The release packaging, tested on the ARM cross builds standing in for the NDK
# ones (build/arm64 and build/armv7 must be built: scripts/test-all.sh does so):
#   - the archive holds exactly its five files, its sums match the libraries, each
#     library is of its ABI and exports only the loader's names;
#   - the same libraries packed twice give the same archive, byte for byte;
#   - each library built again from the same sources in another folder is the
#     same file, byte for byte (no time stamps or build paths in it).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-release.sh: $*" >&2; exit 1; }

declare -A file=([arm64]=libVestaro64.so [armv7]=libVestaro.so)
declare -A toolchain=([arm64]=aarch64-linux-gnu [armv7]=arm-linux-gnueabihf)
declare -A header=([arm64]="ELF64.*AArch64" [armv7]="ELF32.*ARM")
exports=$(sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\);$/\1/p' mod/exports.map | paste -sd';')

for abi in arm64 armv7; do
  [[ -f "build/$abi/${file[$abi]}" ]] || fail "build/$abi/${file[$abi]} is missing: build the $abi preset first"
  cmake --install "build/$abi" --strip --prefix "$work/$abi" >/dev/null
done

# The archive: packed twice, the same bytes.
scripts/package-release.sh "$work/arm64/libVestaro64.so" "$work/armv7/libVestaro.so" "$work/first" >/dev/null
scripts/package-release.sh "$work/arm64/libVestaro64.so" "$work/armv7/libVestaro.so" "$work/second" >/dev/null
archive=$(ls "$work"/first/vestaro-*-android.zip)
name=$(basename "$archive")
cmp -s "$archive" "$work/second/$name" || fail "two packings of the same libraries differ"
version=${name#vestaro-}
version=${version%-android.zip}

# Its files, in order, and their sums.
expected="vestaro-$version/libVestaro64.so vestaro-$version/libVestaro.so vestaro-$version/README.txt vestaro-$version/LICENSE vestaro-$version/SHA256SUMS"
listed=$(unzip -Z1 "$archive" | paste -sd' ')
[[ "$listed" == "$expected" ]] || fail "the archive holds [$listed], not [$expected]"
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$archive")
unpacked="$work/unpacked/vestaro-$version"
(cd "$unpacked" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the libraries"
grep -q "Vestaro $version:" "$unpacked/README.txt" || fail "README.txt does not name version $version"
for abi in arm64 armv7; do
  cmp -s "$unpacked/${file[$abi]}" "$work/$abi/${file[$abi]}" || fail "${file[$abi]} in the archive is not the stripped $abi build"
  "${toolchain[$abi]}-readelf" -h "$unpacked/${file[$abi]}" | tr '\n' ' ' | grep -Eq "${header[$abi]}" ||
    fail "${file[$abi]} is not a library for $abi"
  cmake "-DREADELF=${toolchain[$abi]}-readelf" "-DLIBRARY=$unpacked/${file[$abi]}" \
    "-DEXPORTS=$exports" -P tests/ExportTable.cmake || fail "${file[$abi]} exports more or less than mod/exports.map"
done

# The same sources built again elsewhere: the same library.
for abi in arm64 armv7; do
  again="$work/elsewhere/$abi-again"
  cmake -S "$source_dir" -B "$again" -G Ninja --toolchain "$source_dir/cmake/toolchains/${toolchain[$abi]}.cmake" \
    -DCMAKE_BUILD_TYPE="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "build/$abi/CMakeCache.txt")" \
    -DVESTARO_BUILD_SIM=OFF >/dev/null
  cmake --build "$again" --target Vestaro >/dev/null
  cmake --install "$again" --strip --prefix "$again/dist" >/dev/null
  cmp -s "$again/dist/${file[$abi]}" "$work/$abi/${file[$abi]}" ||
    fail "${file[$abi]} built again in another folder differs from build/$abi's"
done
echo "release packaging: $name as expected; both libraries rebuilt elsewhere, byte for byte the same"
