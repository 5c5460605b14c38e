#!/usr/bin/env bash
# Sets up what is missing, builds the nine gauge modules and the panel host, and writes the
# release folder dist/ with the modules, the panel host and previews of every gauge.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build-all.sh
./scripts/make-dist.sh
