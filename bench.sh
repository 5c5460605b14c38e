#!/usr/bin/env bash
# Benchmark of the nine gauge modules: the size of each module's code and data, then what each
# costs in the panel host under Wine (one drawing cycle; the traffic map's event 10 by number of
# aircraft and beside a replay of the calls its drawing makes; the sample aircraft's main window
# beside its gauges alone). Builds what is missing first, prints figures and exits 0; the last
# three lines state the traffic map's 620/62 ratio and overhead ratio and the sample window's
# composition ratio. The method is described in docs/benchmark.md.
#
#   ./bench.sh [--quick]      (--quick: a tenth of the runs, for a first look)
#
# BUILD_DIR (default build/) names the build folder; Wine's prefix is BUILD_DIR/wineprefix
# unless WINEPREFIX is set.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${BUILD_JOBS:-2}
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}

"$root/scripts/install-deps.sh"

# Only what the benchmark needs: the pictures, the nine modules and the benchmark program.
cmake -S "$root" -B "$build/native" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build/native" -j "$jobs" --target pictures >/dev/null
cmake -S "$root" -B "$build/cross" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DPICTURE_DIR="$build/native/pictures" >/dev/null
modules=(vistrak varimon kelmora kelbrin kelvoss kelsard kelnith Torvane Brisvane)
cmake --build "$build/cross" -j "$jobs" --target gaugebench "${modules[@]}" >/dev/null

echo "== code and initialised data of each module (bytes; goal <= 65536 each)"
echo "   loaded: every mapped section but the pictures (.rsrc) and zero-filled storage (.bss);"
echo "   file: the release copy (release-modules/, no symbols or debugging sections)"
printf '%-10s %8s %8s %8s %8s %8s %8s %8s  %s\n' \
  module file .text .data .rdata other loaded .bss verdict
for module in "${modules[@]}"; do
  declare -A size=([.text]=0 [.data]=0 [.rdata]=0 [.bss]=0)
  other=0
  # Section lines: index, name, size in hex, ... The build's copy keeps debugging sections for
  # the debugger; the release copy has none, so they are left out here.
  while read -r index name hex _; do
    [[ $index =~ ^[0-9]+$ ]] || continue
    case $name in
      .text|.data|.rdata|.bss) size[$name]=$((16#$hex)) ;;
      .rsrc|.debug*) ;;
      *) other=$((other + 16#$hex)) ;;
    esac
  done < <(i686-w64-mingw32-objdump -h "$build/cross/modules/$module.gau")
  loaded=$((size[.text] + size[.data] + size[.rdata] + other))
  file=$(stat -c %s "$build/cross/release-modules/$module.gau")
  verdict=within
  [ $loaded -le 65536 ] || verdict=OVER
  printf '%-10s %8d %8d %8d %8d %8d %8d %8d  %s\n' "$module" "$file" "${size[.text]}" \
    "${size[.data]}" "${size[.rdata]}" "$other" "$loaded" "${size[.bss]}" "$verdict"
done
echo "(other: .eh_frame, .idata, .edata, .reloc: unwind, import, export and relocation tables)"

source "$root/scripts/wine-env.sh"
start_wine
trap stop_wine EXIT
# Wine's heap checks stay off here: they would dominate the figures.
WINEDEBUG=-all wine "$build/cross/tools/bench/gaugebench.exe" "$build/cross/modules" \
  "$root/scenarios" "$@" </dev/null
