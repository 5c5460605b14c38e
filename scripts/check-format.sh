#!/usr/bin/env bash
# Checks that every C++ file of the tree (.cpp .h .c .cc .hpp) is formatted as the root
# .clang-format asks, and names each file that is not. In a git checkout the files are those git
# knows plus the untracked ones it does not ignore; elsewhere (an unpacked copy) every such file
# below the root, build and release folders left out.
#
#   scripts/check-format.sh [ROOT]      ROOT defaults to the project folder
#
# Exit status: 0 all formatted, 1 some file differs, 2 clang-format 14 missing or failing.
# CLANG_FORMAT names another clang-format program. The version is pinned because each release
# of clang-format lays out some constructs differently: another one would report files that are
# formatted by the house tool.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then tool=$candidate; break; fi
  done
fi
if [ -z "$tool" ]; then
  echo "check-format: clang-format 14 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
version=$("$tool" --version 2>/dev/null)
if ! [[ $version =~ version\ 14\. ]]; then
  echo "check-format: $tool is not clang-format 14 (${version:-no version}); the house style is 14's" >&2
  exit 2
fi
if [ ! -f .clang-format ]; then
  echo "check-format: no .clang-format in $root" >&2
  exit 2
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    # A file deleted in the working tree is still listed by git until the deletion is staged.
    [ -f "$f" ] && files+=("./$f")
  done < <(git ls-files --cached --others --exclude-standard -z -- \
    '*.cpp' '*.h' '*.c' '*.cc' '*.hpp' | sort -zu)
else
  while IFS= read -r -d '' f; do
    files+=("$f")
  done < <(find . \( -name .git -o -name build -o -name 'build-*' -o -name dist \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.cc' -o -name '*.hpp' \) \
    -print0 | sort -z)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files below $root" >&2
  exit 2
fi

# One clang-format process for all files; it reports the first difference of each file.
report=$("$tool" --style=file --dry-run --Werror --ferror-limit=1 "${files[@]}" 2>&1)
status=$?
pattern='^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted'
mapfile -t differing < <(grep -E "$pattern" <<<"$report" | sed -E "s/$pattern.*/\\1/" | sed 's|^\./||' | sort -u)
if [ ${#differing[@]} -gt 0 ]; then
  echo "check-format: ${#differing[@]} of ${#files[@]} C++ files differ from .clang-format" \
    "(fix with: clang-format -i FILE...):"
  printf '  %s\n' "${differing[@]}"
  exit 1
fi
if [ $status -ne 0 ]; then
  echo "check-format: $tool failed:" >&2
  printf '%s\n' "$report" >&2
  exit 2
fi
echo "check-format: ${#files[@]} C++ files formatted as .clang-format asks"
