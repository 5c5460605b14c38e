#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test: the pure computations
# natively under AddressSanitizer and UndefinedBehaviorSanitizer (with short fuzzing runs), then
# the built modules driven by the panel host under Wine.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build-all.sh
exec ./scripts/run-tests.sh
