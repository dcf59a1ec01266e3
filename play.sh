#!/usr/bin/env bash
# Builds the game (release) and runs it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHOLDLINE_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target holdline
exec build/release/app/holdline "$@"
