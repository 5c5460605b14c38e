#!/usr/bin/env bash
# Runs the native and the Wine test suites and prints one closing count for both.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
trap stop_wine EXIT
start_wine

passed=0; failed=0; status=0
run_suite() {
  local dir=$1 log
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -j "${TEST_JOBS:-2}" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    echo "no test summary from $dir" >&2
    status=1
  else
    bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad)); failed=$((failed + bad))
  fi
  rm -f "$log"
}

echo "== native tests =="
run_suite "$root/build/native"
echo "== module tests under Wine =="
run_suite "$root/build/cross"
echo
echo "$passed passed, $failed failed"
exit $status
