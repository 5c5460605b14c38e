#!/usr/bin/env bash
# Tests scripts/check-format.sh on small trees of its own: it must fail on each misformatted C++
# file and name exactly those, find untracked files git does not ignore, skip ignored ones and
# build folders, and pass a formatted tree.
#
#   check_format_test.sh PROJECT_ROOT
set -uo pipefail
project=$(cd "$1" && pwd)
checker=$project/scripts/check-format.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

formatted=$'int answer() { return 42; }\n'
misformatted=$'int  answer( ) {return 42;}\n'

# expect NAME STATUS LISTED... : runs the checker on $tree and compares its exit status and the
# files it names.
expect() {
  local name=$1 want_status=$2
  shift 2
  local output status listed want
  output=$(GIT_CEILING_DIRECTORIES=$work "$checker" "$tree" 2>&1)
  status=$?
  listed=$(sed -n 's/^  //p' <<<"$output" | sort)
  want=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
  if [ "$status" -ne "$want_status" ] || [ "$listed" != "$want" ]; then
    echo "FAIL $name: status $status (want $want_status), named [${listed//$'\n'/ }]" \
      "(want [${want//$'\n'/ }])"
    printf '%s\n' "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

new_tree() {
  tree=$work/$1
  mkdir -p "$tree"
  cp "$project/.clang-format" "$tree/"
}

# A copy outside any git checkout: every C++ file below the root, build and release folders
# left out, other files never read.
new_tree plain
mkdir -p "$tree/gauges/hud" "$tree/build/native" "$tree/build-old" "$tree/dist"
printf '%s' "$formatted" >"$tree/gauges/hud/good.cpp"
printf '%s' "$formatted" >"$tree/gauges/hud/good.h"
printf '%s' "$misformatted" >"$tree/gauges/hud/bad.cpp"
printf '%s' "$misformatted" >"$tree/gauges/bad.cc"
printf '%s' "$misformatted" >"$tree/bad.hpp"
printf '%s' "$misformatted" >"$tree/bad.c"
printf '%s' "$misformatted" >"$tree/build/native/generated.cpp"
printf '%s' "$misformatted" >"$tree/build-old/generated.h"
printf '%s' "$misformatted" >"$tree/dist/copied.cpp"
printf '%s' "$misformatted" >"$tree/notes.txt"
expect "plain tree: each misformatted extension named" 1 \
  gauges/hud/bad.cpp gauges/bad.cc bad.hpp bad.c
rm "$tree/gauges/hud/bad.cpp" "$tree/gauges/bad.cc" "$tree/bad.hpp" "$tree/bad.c"
expect "plain tree: formatted apart from skipped folders" 0

# A git checkout: tracked files and untracked ones that are not ignored; ignored files and
# tracked files deleted from the working tree are passed over.
# Without git (a copy unpacked on a machine without it) only the plain tree is checked.
if command -v git >/dev/null 2>&1; then
  new_tree checkout
  git -C "$tree" init -q
  printf '%s' "$formatted" >"$tree/kept.cpp"
  printf '%s' "$misformatted" >"$tree/tracked_bad.h"
  printf '%s' "$formatted" >"$tree/deleted.cpp"
  printf 'ignored/\n' >"$tree/.gitignore"
  git -C "$tree" add kept.cpp tracked_bad.h deleted.cpp .gitignore
  rm "$tree/deleted.cpp"
  mkdir -p "$tree/ignored" "$tree/new"
  printf '%s' "$misformatted" >"$tree/ignored/bad.cpp"
  printf '%s' "$misformatted" >"$tree/new/untracked_bad.cpp"
  expect "checkout: tracked and untracked named, ignored skipped" 1 \
    tracked_bad.h new/untracked_bad.cpp
  printf '%s' "$formatted" >"$tree/tracked_bad.h"
  printf '%s' "$formatted" >"$tree/new/untracked_bad.cpp"
  expect "checkout: formatted" 0
else
  echo "skip checkout cases: git is not installed"
fi

# A tree without its style file cannot be checked.
new_tree unstyled
rm "$tree/.clang-format"
printf '%s' "$formatted" >"$tree/good.cpp"
expect "no .clang-format: refused" 2

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
