#!/usr/bin/env bash
# Installs what is missing, builds the tests with address and undefined-behaviour sanitizers and
# runs them, then builds the web version and runs its browser tests.
# Extra arguments go to ctest (for example: ./test.sh -R Routine); HOLDLINE_SKIP_WEB=1 leaves the
# browser build out.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps
jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DHOLDLINE_SANITIZE=ON -DHOLDLINE_TESTS=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
if [[ "${HOLDLINE_SKIP_WEB:-}" != 1 && $# -eq 0 ]]; then
  scripts/web-test
fi
