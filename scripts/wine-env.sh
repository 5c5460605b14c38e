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
  ) 9>"$WINEPREFIX.setup-lock"
}

stop_wine() { wine_quiet wineserver -k || true; }
