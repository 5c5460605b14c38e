#!/usr/bin/env bash
# Writes the release folder dist/ and its archive dist/<project>-<version>.zip:
#   Gauges/            the nine gauge modules (the build's release copies: no symbols, no
#                      debugging sections) and the commented sample limits file
#   panel.cfg.sample   a panel window placing every gauge at its natural size
#   README.txt         install, configure, troubleshoot: for people who only unpack the archive
#   panelhost.exe      the preview tool, with scenarios/ (traffic worlds for the traffic map),
#                      fonts/ (the Liberation faces it draws with where the gauges' faces are
#                      not installed, with their licence) and panelhost-manual.md
#   SampleAircraft/    a sample aircraft's Panel folder: panel.cfg placing all nine gauges in two
#                      windows, and their background pictures (drawn by tools/picgen). dist/ is
#                      laid out as a simulator's folder, Gauges/ beside the aircraft, so that
#                      `panelhost panel` finds the modules above the panel's folder
#   previews/          a PNG of every gauge in its telling states, the sample aircraft's windows
#                      (and animations, when scripts/make-animations.sh is there)
# Previews are listed per gauge family in gauges/*/previews.txt, one line each:
# MODULE PREVIEW-NAME HOST-ACTIONS... The version comes from the VERSION file at the root.
# BUILD_DIR (default build/) and DIST_DIR (default dist/) choose other folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
build="${BUILD_DIR:-$root/build}"
dist="${DIST_DIR:-$root/dist}"
modules="$build/cross/release-modules"
pictures="${PICTURE_DIR:-$build/native/pictures}"
host="$build/cross/host/panelhost.exe"
version=$(tr -d ' \r\n' <"$root/VERSION")
project=$(sed -nE 's/^project\(([A-Za-z0-9_-]+).*/\1/p' "$root/CMakeLists.txt" | head -n 1)
release="${project:-gauges}-$version"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  { echo "VERSION must hold MAJOR.MINOR.PATCH" >&2; exit 1; }
command -v zip >/dev/null || { echo "zip is missing: run scripts/install-deps.sh" >&2; exit 1; }

rm -rf "$dist"
mkdir -p "$dist/Gauges" "$dist/previews" "$dist/scenarios"
cp "$modules"/*.gau "$dist/Gauges/"
for module in "$dist"/Gauges/*.gau; do
  if i686-w64-mingw32-objdump -h "$module" | grep -q ' \.debug'; then
    echo "$module carries debugging sections" >&2
    exit 1
  fi
done
cp "$root/gauges/engine/drelvarimon.ini" "$dist/Gauges/"
cp "$host" "$dist/"
# The fonts folder the build put beside the host: three Liberation faces and their licence.
[ -f "$(dirname "$host")/fonts/LiberationSansNarrow-Regular.ttf" ] ||
  { echo "the host's fonts folder is missing: run scripts/install-deps.sh and build" >&2; exit 1; }
cp -r "$(dirname "$host")/fonts" "$dist/"
sed 's/$/\r/' "$dist/fonts/LICENSE-Liberation.txt" >"$dist/fonts/LICENSE-Liberation.tmp" &&
  mv "$dist/fonts/LICENSE-Liberation.tmp" "$dist/fonts/LICENSE-Liberation.txt"
sed 's/$/\r/' "$root/host/README.md" >"$dist/panelhost-manual.md"
cp "$root"/scenarios/*.json "$dist/scenarios/"
# Plain text for Windows editors: CR LF line ends.
sed "s/@VERSION@/$version/; s/\$/\r/" "$root/docs/release/README.txt" >"$dist/README.txt"
sed 's/$/\r/' "$root/docs/release/panel.cfg.sample" >"$dist/panel.cfg.sample"
panel="$dist/SampleAircraft/Panel"
mkdir -p "$panel"
sed 's/$/\r/' "$root/docs/release/SampleAircraft/panel.cfg" >"$panel/panel.cfg"
for picture in main_panel.bmp engine_panel.bmp; do
  cp "$pictures/SampleAircraft/$picture" "$panel/" ||
    { echo "no $picture in $pictures/SampleAircraft: build the native side first" >&2; exit 1; }
done

start_wine
trap stop_wine EXIT
count=0
cd "$root"  # the preview lines name scenarios from the root
for list in "$root"/gauges/*/previews.txt; do
  [ -f "$list" ] || continue
  while read -r module name actions; do
    case "$module" in ''|'#'*) continue ;; esac
    # shellcheck disable=SC2086
    # What the host prints beyond "wrote FILE" (a message box, say) is shown.
    wine "$host" "$dist/Gauges/$module.gau" $actions --png "$dist/previews/$name.png" </dev/null |
      { grep -v '^wrote ' || true; } || { echo "preview $name failed" >&2; exit 1; }
    count=$((count + 1))
  done <"$list"
done
# The sample aircraft's two windows, drawn by the panel host from its panel.cfg: the main panel
# at the lively airport (markers, readouts and traffic in flight-like states) and the engine
# window with four propeller engines.
readouts="--set 354=2 --set 10=0 --set 73=1000 --set 2=243200 --set 65=-1310 --set 61=250
  --set 156=14000"
# Four propeller engines at cruise, engine speed shown: page 1's button, at 70,103 of the gauge,
# stands at 95,143 of the window.
engines="--set 267=4 --set 154=16384 --set 135=10000 --set 152=27551 --set 146=480
  --set 170=9800 --set 189=16384 --set 205=10100 --set 224=16384 --set 240=9900 --set 259=16384
  --set 144=15000 --set 179=15500 --set 214=16500 --set 249=14500 --click 95,143"
# shellcheck disable=SC2086
wine "$host" panel "$panel/panel.cfg" --scenario "$root/scenarios/lively-airport.json" \
  $readouts --cycles 130 --png "$dist/previews/sample-aircraft.png" </dev/null ||
  { echo "preview sample-aircraft failed" >&2; exit 1; }
# shellcheck disable=SC2086
wine "$host" panel "$panel/panel.cfg" --window 1 $engines --cycles 1 \
  --png "$dist/previews/sample-aircraft-engines.png" </dev/null ||
  { echo "preview sample-aircraft-engines failed" >&2; exit 1; }
count=$((count + 2))
if [ -f "$root/scripts/make-animations.sh" ]; then
  bash "$root/scripts/make-animations.sh" "$dist"
fi

# One archive with a top folder named after the release, so that unpacking makes one folder.
staging=$(mktemp -d)
ln -s "$dist" "$staging/$release"
(cd "$staging" && find -L "$release" -type f ! -name '*.zip' | LC_ALL=C sort |
  zip -X -q "$dist/$release.zip" -@)
rm -rf "$staging"
echo "dist/: $(ls "$dist/Gauges" | grep -c '\.gau$') modules, $count previews, $release.zip"
