# Wine settings shared by the test run, the release step and tests/wine-run.sh: a 32-bit
# prefix inside the build tree, quiet by default, and a persistent wineserver so that each
# process starts in about half a second. Everything Wine starts gets /dev/null for its standard
# streams, or its services would hold the caller's pipes open.
wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win32
export WINEPREFIX="${WINEPREFIX:-$wine_root/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"

start_wine() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i </dev/null >/dev/null 2>&1 || true
  fi
  wineserver -p </dev/null >/dev/null 2>&1 || true
}
