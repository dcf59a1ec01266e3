#!/usr/bin/env bash
# A person's run recorded in a real window replays headless to the same event log.
# Plays through X (xdotool) in the window of `holdline --record`: taps play, holds and lets go,
# switches the music off with M,
# then ends the run with SIGTERM (as Ctrl-C would); replays the recording with --headless
# --replay, and in the window, and compares the event logs line by line, exactly.
#   window_recording_test.sh HOLDLINE_EXE WORK_FOLDER      (needs a display: with_display.sh)
set -euo pipefail
exe=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
cd "$work"
fail() { # And in the window: the recorded frames, not the window's own, so the same log again.
"$exe" --replay run.txt --data replay-data --events window-replay.jsonl >window-replay.out 2>window-replay.err ||
  fail "the replay in the window failed: $(cat window-replay.err)"
diff -u window.jsonl window-replay.jsonl >diff.txt || fail "the window's replay differs:
$(head -40 diff.txt)"
echo "window recording: $*" >&2; exit 1; }

"$exe" --record run.txt --data window-data --events window.jsonl >window.out 2>window.err &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Holdline$' 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "no window appeared"
# Window pixels from the top left; the window is 540x960. The play button sits near the bottom
# and takes taps a moment after the home screen: tapped until play begins (each tap is recorded).
seen() { grep -q "$1" window.jsonl 2>/dev/null; }
for _ in $(seq 300); do seen '"state":"Home"' && break; sleep 0.1; done
seen '"state":"Home"' || fail "the home screen never came"
for _ in $(seq 40); do
  xdotool mousemove --window "$window" 270 875 click 1
  sleep 0.3
  seen '"state":"Gameplay"' && break
done
sleep 0.5
xdotool mousemove --window "$window" 270 500 mousedown 1
sleep 2.5
xdotool mousemove --window "$window" 300 520
sleep 0.5
xdotool mouseup 1
sleep 0.5
xdotool key --window "$window" m  # the music off
sleep 0.5
xdotool mousedown 1
sleep 1.5
xdotool mouseup 1
sleep 0.5
kill -TERM $pid
wait $pid || fail "the window run ended with $? ($(cat window.err))"
trap - EXIT

grep -q '^down ' run.txt || fail "the recording has no press: $(grep -v '^frames' run.txt)"
grep -q '^move ' run.txt || fail "the recording has no move while held"
grep -q '^key M ' run.txt || fail "the recording has no M key"
grep -q '"state":"Gameplay"' window.jsonl || fail "the tap did not start play: $(grep -v '^frames' run.txt)"

"$exe" --headless --replay run.txt --data replay-data --events replay.jsonl >replay.out 2>replay.err ||
  fail "the replay failed: $(cat replay.err)"
[[ ! -e replay-data/profile.json ]] || fail "the replay wrote a profile"
if ! diff -u window.jsonl replay.jsonl >diff.txt; then
  fail "the replay's event log differs from the window's:
$(head -40 diff.txt)"
fi
# And in the window: the recorded frames, not the window's own, so the same log again.
"$exe" --replay run.txt --data replay-data --events window-replay.jsonl >window-replay.out 2>window-replay.err ||
  fail "the replay in the window failed: $(cat window-replay.err)"
diff -u window.jsonl window-replay.jsonl >diff.txt || fail "the window's replay differs:
$(head -40 diff.txt)"
echo "window recording: $(wc -l <window.jsonl) events, $(grep -c '^down ' run.txt) presses, the same when replayed"
