#!/usr/bin/env bash
# Writes the release folder dist/: the nine gauge modules, the panel host, the sample engine
# configuration file and a PNG preview of each gauge in its telling states. Previews are listed
# per gauge family in gauges/*/previews.txt, one line each: MODULE PREVIEW-NAME HOST-ACTIONS...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
dist="$root/dist"
modules="$root/build/cross/modules"
host="$root/build/cross/host/panelhost.exe"

rm -rf "$dist"
mkdir -p "$dist/Gauges" "$dist/previews"
cp "$modules"/*.gau "$dist/Gauges/"
cp "$host" "$dist/"
[ -f "$root/gauges/engine/drelvarimon.ini" ] && cp "$root/gauges/engine/drelvarimon.ini" "$dist/Gauges/"

start_wine
trap stop_wine EXIT
count=0
for list in "$root"/gauges/*/previews.txt; do
  [ -f "$list" ] || continue
  while read -r module name actions; do
    case "$module" in ''|'#'*) continue ;; esac
    # shellcheck disable=SC2086
    wine "$host" "$modules/$module.gau" $actions --png "$dist/previews/$name.png" </dev/null \
      || { echo "preview $name failed" >&2; exit 1; }
    count=$((count + 1))
  done <"$list"
done
echo "dist/: $(ls "$dist/Gauges" | grep -c '\.gau$') modules, $count previews"
