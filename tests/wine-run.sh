#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, as ctest's emulator for the module tests.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/wine-env.sh"
start_wine
exec wine "$@"
