#!/usr/bin/env bash
# Builds the game (release) and runs it: in a window when there is a display (the mouse is the
# finger, space holds too, M and S switch the music and the effects), else the autopilot plays the
# stored level headless and tells its story. The profile persists between runs
# (~/.local/share/holdline; HOLDLINE_DATA or --data moves it). ./play.sh --help lists the options.
set -euo pipefail
cd "$(dirname "$0")"
# The browser build has its own script: ./play.sh --web [--bind ADDR] [--port N].
if [ "${1:-}" = "--web" ]; then
  shift
  exec scripts/play-web "$@"
fi
scripts/setup-deps
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHOLDLINE_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target holdline
exec build/release/app/holdline "$@"
