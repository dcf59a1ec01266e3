#!/usr/bin/env bash
# The layering check itself: passes on a copy of the tree, fails on each include planted in a copy
# (never in the tree) with the line that names it.
# Usage: check_layering_test.sh SOURCE_ROOT TARGETS_FILE
set -euo pipefail
root=$1
targets=$2
check="$root/scripts/check-layering"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  for top in engine game content app web; do cp -r "$root/$top" "$work/tree/"; done
}

fresh_copy
if ! out=$("$check" "$work/tree" "$targets"); then
  echo "FAIL: the unchanged tree does not pass:"; echo "$out"; exit 1
fi

# file to plant in | include planted | what the check must say
cases=(
  'engine/core/time.cpp|game/flow/game_controller.hpp|engine/core/time.cpp:.*upward include (engine -> game)'
  'game/flow/game_controller.cpp|content/level_data.hpp|game/flow/game_controller.cpp:.*upward include (game -> content)'
  'content/level_data.cpp|app/session.hpp|content/level_data.cpp:.*upward include (content -> app)'
  'engine/tween/tween.cpp|engine/ui/rect.hpp|of engine_ui, which engine_tween does not declare'
  'app/session.cpp|app/window_run.hpp|of holdline_app, which holdline_session does not declare'
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  fresh_copy
  printf '#include "%s"\n' "$include" >>"$work/tree/$file"
  if out=$("$check" "$work/tree" "$targets"); then
    echo "FAIL: $file including $include passed"; failed=1
  elif ! grep -q -- "$expected" <<<"$out"; then
    echo "FAIL: $file including $include: expected /$expected/, got:"; echo "$out"; failed=1
  fi
done
[[ $failed == 0 ]] && echo "the check fails on each planted include"
exit $failed
