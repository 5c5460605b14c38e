#!/usr/bin/env bash
# The committed previews (docs/previews) drawn again by panelhost in a fresh Wine set-up that has
# none of the faces the gauges name and no replacements for them in its registry, and no fonts
# of the Linux system either (an empty fontconfig): the text can only come from the fonts
# folder beside panelhost.exe. Every picture must come out pixel for pixel (byte for byte: the
# same writer) as committed. Then, as a control, the same host without its fonts folder must
# draw at least one of them differently, so the comparison can tell the fonts apart.
#
#   fresh_prefix_previews.sh HOST_FOLDER MODULE_FOLDER SOURCE_ROOT WORK_FOLDER
# HOST_FOLDER holds panelhost.exe and its fonts folder.
set -uo pipefail
host_folder=$(realpath "$1") modules=$(realpath "$2") root=$(realpath "$3") work=$(realpath -m "$4")

export WINEARCH=win32 WINEDEBUG=-all WINEPREFIX="$work/prefix"
unset WINESERVER DISPLAY
quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }
stop() { quiet wineserver -k; }  # this prefix's server only
trap stop EXIT

rm -rf "$work"
mkdir -p "$work/with-fonts" "$work/without-fonts" "$work/drawn" "$work/control"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/fonts.conf"
export FONTCONFIG_FILE="$work/fonts.conf"
cp "$host_folder/panelhost.exe" "$work/with-fonts/"
cp -r "$host_folder/fonts" "$work/with-fonts/"
cp "$host_folder/panelhost.exe" "$work/without-fonts/"

quiet wineboot -i
quiet wineserver -w
quiet wineserver -p
if grep -q 'Fonts\\\\Replacements' "$WINEPREFIX/user.reg" 2>/dev/null; then
  echo "the fresh prefix has font replacements" >&2
  exit 1
fi
if ls "$WINEPREFIX/drive_c/windows/Fonts/"*.tt? >/dev/null 2>&1; then
  echo "the fresh prefix has fonts installed" >&2
  exit 1
fi

failed=0 compared=0 differs_without=0
cd "$root" || exit 1  # preview lines name scenarios from the root
for picture in docs/previews/*.png; do
  name=$(basename "$picture" .png)
  line=$(grep -h -E "^[A-Za-z]+ $name( |$)" gauges/*/previews.txt | head -n 1)
  if [ -z "$line" ]; then
    echo "$picture: no line in gauges/*/previews.txt" >&2
    failed=1
    continue
  fi
  read -r module _ actions <<<"$line"
  # shellcheck disable=SC2086
  wine "$work/with-fonts/panelhost.exe" "$modules/$module.gau" $actions \
    --png "$work/drawn/$name.png" </dev/null >/dev/null 2>"$work/drawn/$name.err" || {
    echo "$name: panelhost failed: $(cat "$work/drawn/$name.err")" >&2
    failed=1
    continue
  }
  compared=$((compared + 1))
  if ! cmp -s "$picture" "$work/drawn/$name.png"; then
    echo "$name: drawn differently from $picture in a fresh prefix" >&2
    failed=1
  fi
  # shellcheck disable=SC2086
  wine "$work/without-fonts/panelhost.exe" "$modules/$module.gau" $actions \
    --png "$work/control/$name.png" </dev/null >/dev/null 2>&1
  cmp -s "$picture" "$work/control/$name.png" || differs_without=$((differs_without + 1))
done

if [ "$compared" -eq 0 ]; then
  echo "no preview compared" >&2
  exit 1
fi
if [ "$differs_without" -eq 0 ]; then
  echo "control: without its fonts folder the host still drew every preview alike" >&2
  failed=1
fi
echo "$compared previews drawn alike in a fresh prefix; $differs_without differ without the fonts"
exit "$failed"
