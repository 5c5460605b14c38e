#!/usr/bin/env bash
# Disassembles modules and lists every instruction a Pentium (P5, the simulator's generation:
# Pentium, Pentium MMX, AMD K6) cannot execute: CMOV and FCMOV, FCOMI/FUCOMI and their popping
# forms, MMX, SSE and later vector instructions, the hint NOPs that take an operand (0F 18-1F:
# long NOPs, ENDBR), and the other Pentium Pro and later instructions a compiler or the support
# code linked in may emit. Every code section is read, the compiler's support code included.
#
#   pentium_instructions.sh OBJDUMP MODULE...
#       Exit 0 when no module holds such an instruction; otherwise prints each one (address,
#       function, instruction) and a count per kind, and exits 1.
#   pentium_instructions.sh --expect KIND[,KIND...] OBJDUMP MODULE...
#       The reverse, for a library built for a later processor: exit 0 only when every module
#       holds at least one instruction of each KIND (cmov, fcomi, vector, hint-nop, p6-or-later).
set -euo pipefail

expect=""
if [ "${1:-}" = "--expect" ]; then
  expect=$2
  shift 2
fi
[ $# -ge 2 ] || { echo "usage: $0 [--expect KINDS] OBJDUMP MODULE..." >&2; exit 2; }
objdump=$1
shift

status=0
for module in "$@"; do
  if [ ! -f "$module" ]; then
    echo "$module: missing" >&2
    status=1
    continue
  fi
  listing=$("$objdump" -d --no-show-raw-insn "$module") ||
    { echo "$module: cannot be disassembled" >&2; status=1; continue; }
  # Lines: "ADDRESS <function>:" starts a function, "  ADDRESS:<tab>mnemonic operands" is one
  # instruction. The last line printed is "kinds: KIND=N ...".
  report=$(awk '
    /^[0-9a-f]+ <.*>:$/ { function_name = $2; next }
    /^ *[0-9a-f]+:\t/ {
      text = $0
      sub(/^ *[0-9a-f]+:\t/, "", text)
      split(text, word, /[ \t]+/)
      mnemonic = word[1]
      if (mnemonic ~ /^(lock|rep|repz|repnz|repe|repne|data16|addr16|cs|ds|es|ss|fs|gs)$/) mnemonic = word[2]
      kind = ""
      if (mnemonic ~ /^f?cmov/) kind = "cmov"
      else if (mnemonic ~ /^fu?comip?$/) kind = "fcomi"
      else if (text ~ /%[xyz]?mm[0-9]/ || mnemonic ~ /^(emms|femms|ldmxcsr|stmxcsr|vzero)/) kind = "vector"
      else if (mnemonic ~ /^(nop[wl]?|endbr32|endbr64)$/ && text ~ /^[a-z0-9]+[ \t]+[^ \t]/) kind = "hint-nop"
      else if (mnemonic ~ /^(sysenter|sysexit|rdpmc|fxsave|fxrstor|prefetch|[lsm]fence|clflush|movnti|popcnt|lzcnt|tzcnt|movbe|crc32|xgetbv|xsave|xrstor|rdrand|rdseed|ud1)/) kind = "p6-or-later"
      if (kind != "") {
        sub(/:\t.*/, "", $0)
        printf "  %s %s %s  (%s)\n", $1, function_name, text, kind
        count[kind]++
      }
    }
    END {
      line = "kinds:"
      for (k in count) line = line " " k "=" count[k]
      print line
    }' <<<"$listing")
  kinds=$(tail -n 1 <<<"$report")
  found=$(sed '$d' <<<"$report")
  name=$(basename "$module")
  if [ -z "$expect" ]; then
    if [ -n "$found" ]; then
      echo "$name: instructions beyond the Pentium (${kinds#kinds: }):"
      echo "$found"
      status=1
    else
      echo "$name: Pentium instructions only"
    fi
  else
    echo "$name: ${kinds#kinds:}"
    for kind in ${expect//,/ }; do
      if [[ " ${kinds#kinds:} " != *" $kind="* ]]; then
        echo "$name: expected $kind instructions, found none" >&2
        status=1
      fi
    done
  fi
done
exit $status
