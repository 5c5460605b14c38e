# Wine settings shared by the test run, the release step and tests/wine-run.sh: a 32-bit
# prefix inside the build tree, quiet by default, and a persistent wineserver so that each
# later process starts in about half a second.
#
# Whatever Wine leaves running in the background (the server and the prefix's services) must
# get /dev/null for its standard streams, or it holds the caller's pipes open and the run never
# ends. The services start with the first Wine process of a server session, so a wineboot with
# null streams runs before any program.
wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win32
export WINEPREFIX="${WINEPREFIX:-$wine_root/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"

# Runs a Wine tool with null streams and without the set-up lock, which a server left running
# would otherwise hold for ever.
wine_quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# Wine has none of the faces the gauges name (Arial, Courier New, Small Fonts), and its fallback
# is wide enough to run the lamp captions into the lamps. Liberation's faces, metrically those
# of the first two, stand in for them: linked into the prefix's Fonts folder and named as
# replacements in its registry, once per prefix.
wine_font_source=/usr/share/fonts/truetype/liberation
wine_font_replacements='"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
"Small Fonts"="Liberation Sans Narrow"'

wine_fonts_ready() {
  [ -e "$WINEPREFIX/drive_c/windows/Fonts/LiberationSansNarrow-Regular.ttf" ] || return 1
  # The registry reaches user.reg some seconds after the import; the stamp covers that gap.
  [ -f "$WINEPREFIX/font-replacements.stamp" ] ||
    grep -qF '"Small Fonts"="Liberation Sans Narrow"' "$WINEPREFIX/user.reg" 2>/dev/null
}

install_wine_fonts() {
  [ -d "$wine_font_source" ] || return 0  # scripts/install-deps.sh brings them
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" file
  mkdir -p "$fonts"
  for file in "$wine_font_source"/Liberation{Sans,SansNarrow,Mono}-*.ttf; do
    ln -sf "$file" "$fonts/"
  done
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n%s\n' \
    "$wine_font_replacements" >"$WINEPREFIX/drive_c/font-replacements.reg"
  wine_quiet wine regedit /S 'C:\font-replacements.reg' &&
    touch "$WINEPREFIX/font-replacements.stamp"
}

# Makes the prefix on first use and starts the server and services. Test programs start side by
# side: one of them sets Wine up, the others wait for it.
start_wine() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wine_quiet wineboot -i || true
      # The registry reaches the disk when that server ends.
      wine_quiet wineserver -w || true
    fi
    wine_quiet wineserver -p || true  # fails harmlessly when a server is running already
    wine_quiet wineboot || true       # a tenth of a second when the services run already
    wine_fonts_ready || install_wine_fonts || true
  ) 9>"$WINEPREFIX.setup-lock"
}

stop_wine() { wine_quiet wineserver -k || true; }
