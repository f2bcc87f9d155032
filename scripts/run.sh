#!/usr/bin/env bash
# Sets up this machine, builds Zandrel (the program alone: scripts/test.sh builds the tests and
# benchmarks in the same folder) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
TARGET=zandrel scripts/build.sh build
exec build/bin/zandrel "$@"
