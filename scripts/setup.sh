#!/usr/bin/env bash
# Installs from Debian's packages what one purpose needs (only what is missing),
# with apt-get, through sudo when not root. Made for Debian 12 (bookworm); on
# another release it says so and tries the same package names.
#   scripts/setup.sh demo    the library, the simulator and its tools (the demo, make-docs.sh):
#                            g++, CMake, Ninja, libpng, libwebp, libelf
#   scripts/setup.sh release CMake, Ninja and zip, for scripts/release.sh (the NDK is yours)
#   scripts/setup.sh tests   all of the demo's, and for every test suite: clang with libFuzzer,
#                            GoogleTest, Google Benchmark, clang-format, clang-tidy, valgrind,
#                            the ARM cross compilers, qemu-user, zip, unzip and python3
#                            (the check of the commands the pages show)
set -euo pipefail

purpose="${1:-demo}"
demo=(cmake ninja-build g++ libpng-dev libwebp-dev libelf-dev)
case "$purpose" in
  demo) packages=("${demo[@]}") ;;
  release) packages=(cmake ninja-build zip) ;;
  tests)
    packages=("${demo[@]}" clang libclang-rt-dev libgtest-dev googletest libbenchmark-dev
      clang-format clang-tidy valgrind g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user
      zip unzip python3)
    ;;
  -h | --help)
    echo "usage: scripts/setup.sh demo|release|tests"
    echo "  demo      what the demo, the simulator and its tools need"
    echo "  release   what scripts/release.sh needs (the Android NDK is yours)"
    echo "  tests     what every test suite needs"
    echo "  --help    this text"
    echo "Installs with apt-get (through sudo when not root) only what is missing."
    exit 0
    ;;
  *)
    echo "setup.sh: no purpose $purpose (demo, release or tests; --help lists them)" >&2
    exit 2
    ;;
esac

release=$( (. /etc/os-release 2>/dev/null && echo "${ID:-?} ${VERSION_ID:-?}") || echo unknown)
if [[ "$release" != "debian 12" ]]; then
  echo "setup.sh: made for Debian 12 (bookworm); this is $release: trying the same packages" >&2
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing for the $purpose: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
