#!/bin/sh
# Runs a GL test program with a display: the one there is, or a private Xvfb. Runs are taken one
# at a time, since parallel `xvfb-run -a` calls can race for the same display number.
# Listing the tests needs no display.
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec flock /tmp/holdline-xvfb.lock xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
