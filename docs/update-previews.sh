#!/usr/bin/env bash
# Refreshes the pictures the README shows (docs/previews/) from the release's previews, after
# ./build.sh has written dist/. Only the pictures already in docs/previews/ are copied; to show
# another one, copy it there once by hand from dist/previews/. The release test compares every
# picture here with what panelhost draws from its line in gauges/*/previews.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
previews="${DIST_DIR:-$root/dist}/previews"
[ -d "$previews" ] || { echo "no $previews: run ./build.sh first" >&2; exit 1; }
for picture in "$root"/docs/previews/*.png; do
  name=$(basename "$picture")
  [ -f "$previews/$name" ] || { echo "$name is not among the previews" >&2; exit 1; }
  cp "$previews/$name" "$picture"
done
echo "docs/previews: $(ls "$root"/docs/previews/*.png | wc -l) pictures refreshed"
