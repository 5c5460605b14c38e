#!/usr/bin/env bash
# The long validation of the nine gauge modules: builds what is missing (as build.sh does), then
# soaks every module with `panelhost validate` under Wine: 1000 load-to-unload cycles of 100
# drawings each, hostile host values, and 100,000 drawings of traffic churn for the traffic map.
# Takes a while; not a test (the short form runs in ./test.sh).
#
#   ./validate.sh                 the long form
#   ./validate.sh --cycles 50 ... options passed on to `panelhost validate`
#   ./validate.sh --fuzz          ten minutes each of fuzzing the engine's limits file reader
#                                 and the panel file reader with its BMP decoder
#                                 (FUZZ_SECONDS to change the time of each)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh
./scripts/build-all.sh

if [ "${1:-}" = "--fuzz" ]; then
  seconds=${FUZZ_SECONDS:-600}
  found=$(mktemp -d)
  trap 'rm -rf "$found"' EXIT
  # New inputs go to scratch folders; the committed seeds stay as they are.
  mkdir "$found/limits" "$found/panel"
  "$root/build/native/tests/native/engine/engine_limits_fuzz" -max_total_time="$seconds" \
    -seed=1 -print_final_stats=1 "$found/limits" "$root/tests/native/engine/limits_corpus"
  echo "validate.sh: fuzzed the limits file reader for $seconds s, no fault;" \
    "$(ls "$found/limits" | wc -l) new inputs"
  "$root/build/native/tests/native/panel_file/panel_file_fuzz" -max_total_time="$seconds" \
    -seed=1 -print_final_stats=1 "$found/panel" "$root/tests/native/panel_file/panel_corpus"
  echo "validate.sh: fuzzed the panel file reader and BMP decoder for $seconds s, no fault;" \
    "$(ls "$found/panel" | wc -l) new inputs"
  exit 0
fi

source "$root/scripts/wine-env.sh"
start_wine
modules=()
for module in Torvane Brisvane kelbrin kelmora kelnith kelsard kelvoss varimon vistrak; do
  modules+=("$root/build/cross/modules/$module.gau")
done
exec wine "$root/build/cross/host/panelhost.exe" validate \
  --scenario "$root/scenarios/lively-airport.json" "$@" "${modules[@]}"
