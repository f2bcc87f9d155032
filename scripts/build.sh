#!/usr/bin/env bash
# Configures and builds into the folder named by $1 (default: build), with any extra CMake flags.
# TARGET=<name> builds that target alone (and what it needs) instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" ${TARGET:+--target "$TARGET"}
