#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, as ctest's emulator for the module tests:
# a 32-bit prefix inside the build tree, made on first use, and a persistent wineserver so that
# each later process starts quickly.
#
# Whatever Wine leaves running in the background (the server and the prefix's services) must
# get /dev/null for its standard streams, or it holds the test runner's pipes open and the run
# never ends. The services start with the first Wine process of a server session, so a
# wineboot with null streams runs before the program itself.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEARCH=win32
export WINEPREFIX="$root/build/wineprefix"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$root/build"

# Runs a Wine tool with null streams and without the set-up lock, which a server left running
# would otherwise hold for ever.
quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# Tests start side by side: one of them sets Wine up, the others wait for it.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    quiet wineboot -i || true
    # The registry reaches the disk when that server ends.
    quiet wineserver -w || true
  fi
  quiet wineserver -p || true  # fails harmlessly when a server is running already
  # Starts the services if the server has none yet (a server started elsewhere may lack them);
  # a tenth of a second when they run already.
  quiet wineboot || true
) 9>"$root/build/wineprefix.setup-lock"
exec wine "$@"
