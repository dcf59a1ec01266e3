#!/usr/bin/env bash
# Installs what is missing, builds the tests with address and undefined-behaviour sanitizers and
# runs them, then builds the web version and runs its browser tests. In CI (CI=true) warnings are
# errors and the tests also run in a Release build, so none leans on the sanitizers' allocator
# (HOLDLINE_RELEASE_TESTS=1 asks for that run outside CI).
# Extra arguments go to ctest (for example: ./test.sh -R Routine); HOLDLINE_SKIP_WEB=1 leaves the
# browser build out.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps
jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DHOLDLINE_SANITIZE=ON -DHOLDLINE_TESTS=ON \
  -DHOLDLINE_WERROR="$werror" >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
if [[ "${CI:-}" == true || "${HOLDLINE_RELEASE_TESTS:-}" == 1 ]]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHOLDLINE_TESTS=ON -DHOLDLINE_WERROR="$werror" >/dev/null
  cmake --build build/release -j "$jobs"
  ctest --test-dir build/release --output-on-failure -j "$jobs" "$@"
fi
if [[ "${HOLDLINE_SKIP_WEB:-}" != 1 && $# -eq 0 ]]; then
  scripts/web-test
fi
