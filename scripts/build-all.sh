#!/usr/bin/env bash
# Builds both sides: the native side (picture generator, pure computations and their tests),
# then the Windows side (the nine gauge modules, the panel host and the module tests), which
# takes its pictures from the native side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${BUILD_JOBS:-2}

cmake -S "$root" -B "$root/build/native" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/native" -j "$jobs"

cmake -S "$root" -B "$root/build/cross" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DPICTURE_DIR="$root/build/native/pictures" >/dev/null
cmake --build "$root/build/cross" -j "$jobs"
