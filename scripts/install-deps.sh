#!/usr/bin/env bash
# Installs what the build and the tests need and are missing: the MinGW-w64 i686 cross
# compiler, Wine with its 32-bit half, CMake/Ninja, GoogleTest sources, clang for the fuzzers,
# clang-format 14 for the style check, the header-only libraries the panel host uses, the fonts
# Wine draws the gauges' text with, ImageMagick for the animated previews and zip for the release
# archive. Does nothing when all is present.
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

have_cmd i686-w64-mingw32-g++-posix || need+=(g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686)
have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd clang++ || need+=(clang)
[ -d /usr/src/googletest ] || need+=(googletest)
have_pkg libgtest-dev || need+=(libgtest-dev)
[ -f /usr/include/stb/stb_image_write.h ] || need+=(libstb-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
have_pkg libclang-rt-14-dev || need+=(libclang-rt-14-dev)
# The style check (scripts/check-format.sh) needs Debian's clang-format, version 14.
have_cmd clang-format-14 || need+=(clang-format)
have_cmd python3 || need+=(python3)
# ImageMagick assembles the animated previews (scripts/make-animations.sh).
[ -x /usr/bin/convert ] || need+=(imagemagick)
have_cmd zip || need+=(zip)  # the release archive
# The faces Wine draws the gauges' text with (scripts/wine-env.sh names them replacements).
liberation=/usr/share/fonts/truetype/liberation
[ -f $liberation/LiberationSansNarrow-Regular.ttf ] || need+=(fonts-liberation)
need_wine=0
{ have_cmd wine && have_pkg wine32:i386; } || need_wine=1

if [ ${#need[@]} -eq 0 ] && [ $need_wine -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ $need_wine -eq 1 ]; then
  $SUDO dpkg --add-architecture i386
  need+=(wine wine32:i386)
fi
echo "Installing: ${need[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
