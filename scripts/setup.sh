#!/usr/bin/env bash
# Installs what the builds need from Debian's packages (only what is missing).
#   scripts/setup.sh          host tools: g++, clang (with libFuzzer), CMake, Ninja, GoogleTest,
#                             Benchmark, libpng, libwebp (animations), clang-format and clang-tidy
#   scripts/setup.sh --cross  also what only the test command needs: the ARM cross compilers,
#                             qemu-user, and valgrind (the texture build's instruction count)
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev googletest libbenchmark-dev libpng-dev libwebp-dev clang-format clang-tidy)
if [[ "${1:-}" == "--cross" ]]; then
  packages+=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user valgrind)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
