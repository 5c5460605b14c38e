#!/usr/bin/env bash
# Writes the animated previews into DIST_DIR/previews/: the traffic map in the lively-airport
# scenario (the title scrolling, the aircraft moving, one of them selected) and the engine
# gauge paging through its seven instruments; and the sample aircraft's main window at the lively
# airport, when the panel host has the panel command. The panel host writes the frames (--png-every);
# ImageMagick's convert assembles them into GIFs that keep only what changes between frames.
#
#   scripts/make-animations.sh DIST_DIR
#
# Takes the modules and the panel host from BUILD_DIR (default build/), built beforehand.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 DIST_DIR" >&2; exit 1; }
dist=$1
build=${BUILD_DIR:-$root/build}
modules="$build/cross/modules"
host="$build/cross/host/panelhost.exe"
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
source "$root/scripts/wine-env.sh"

# Debian's ImageMagick (scripts/install-deps.sh brings it).
convert_tool=/usr/bin/convert
[ -x "$convert_tool" ] || convert_tool=$(command -v convert) ||
  { echo "$0: ImageMagick's convert is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

mkdir -p "$dist/previews"
frames=$(mktemp -d)
start_wine
trap 'stop_wine; rm -rf "$frames"' EXIT

# Runs the panel host on a module with a frame after every Nth drawing cycle, then makes the
# GIF: NAME FRAME_EVERY DELAY_CS HOST-ARGUMENTS...
animate() {
  local name=$1 every=$2 delay=$3
  shift 3
  mkdir -p "$frames/$name"
  wine "$host" "$@" --png-every "$every" "$frames/$name/frame-" </dev/null >/dev/null ||
    { echo "$0: the panel host failed on $name" >&2; exit 1; }
  local gif="$dist/previews/$name.gif"
  # Every frame is a full drawing; -layers Optimize keeps only the changed rectangle of each.
  "$convert_tool" -delay "$delay" -loop 0 "$frames/$name"/frame-*.png -layers Optimize "$gif"
  local count
  count=$(find "$frames/$name" -name "frame-*.png" | wc -l)
  echo "$gif: $count frames, $(stat -c %s "$gif") bytes"
}

# Traffic map: the range stepped down to 20 NM (the minus key at 8,340, four times), the title
# scrolling in and the traffic moving for 130 drawings, then VIR273 (drawn at 50,73 by then)
# selected by a map click and followed for 40 more drawings. A frame every second drawing.
range_to_20nm="--click 8,340 --click 8,340 --click 8,340 --click 8,340"
# shellcheck disable=SC2086
animate vistrak-airport 2 8 "$modules/vistrak.gau" \
  --scenario "$root/scenarios/lively-airport.json" $range_to_20nm --cycles 130 --click 50,71 --cycles 40

# Engine gauge: four propeller engines (the readings of gauges/engine/previews.txt); no page,
# then pages 1 to 4 (buttons at x 70) and 5 to 7 (x 257) in turn, one drawing each. On the
# exhaust-gas page the temperatures rise and fall back, leaving the peak markers above the
# columns, and Reset (257,199) clears them to the present levels.
engines="--set 267=4 --set 154=16384 --set 135=10000 --set 152=27551 --set 146=480 --set 137=12
  --set 147=10920 --set 148=17900 --set 189=16384 --set 170=9800 --set 187=27551 --set 181=520
  --set 172=12 --set 182=10920 --set 183=17900 --set 224=16384 --set 205=10100 --set 222=27551
  --set 216=470 --set 207=12 --set 217=10920 --set 218=32800 --set 259=16384 --set 240=9900
  --set 257=27551 --set 251=490 --set 242=12 --set 252=10920 --set 253=17900"
exhaust_normal="--set 144=15000 --set 179=15500 --set 214=16500 --set 249=14500"
exhaust_hot="--set 144=16000 --set 179=16800 --set 214=17200 --set 249=15600"
pages="--cycles 1"
for y in 103 135 167 199; do pages+=" --click 70,$y --cycles 1"; done
for y in 103 135; do pages+=" --click 257,$y --cycles 1"; done
# shellcheck disable=SC2086
animate varimon-paging 1 100 "$modules/varimon.gau" $engines $exhaust_normal $pages \
  --click 257,167 --cycles 1 $exhaust_hot --cycles 1 $exhaust_normal --cycles 1 \
  --click 257,199 --cycles 1

# The sample aircraft's main window (dist's SampleAircraft, its gauges from dist's Gauges) at the
# lively airport: the traffic map's keys and map at window pixels, the map being at 25,40 there.
range_to_20nm="--click 33,380 --click 33,380 --click 33,380 --click 33,380"
# shellcheck disable=SC2086
animate sample-aircraft-airport 2 8 panel "$dist/SampleAircraft/Panel/panel.cfg" \
  --scenario "$root/scenarios/lively-airport.json" --set 354=2 --set 10=0 --set 73=1000 \
  --set 65=-1310 --set 61=250 --set 156=14000 $range_to_20nm --cycles 130 --click 75,111 \
  --cycles 40
