#!/usr/bin/env bash
# Draws the page's icons into OUT_DIR: icon.svg from the game's palette (the node program
# icon_svg.js of the web build) and the PNGs the manifest and iOS ask for, rasterised from it by
# rsvg-convert (Debian: librsvg2-bin, scripts/setup-deps --web).
# Usage: web/make_icons.sh ICON_SVG_JS OUT_DIR [RSVG_CONVERT]
set -euo pipefail
program="${1:?the icon program (icon_svg.js)}"
out="${2:?the folder for the icons}"
rsvg="${3:-rsvg-convert}"
mkdir -p "$out"
full="$(mktemp --suffix=.svg)"
trap 'rm -f "$full"' EXIT

node "$program" rounded >"$out/icon.svg"
node "$program" full >"$full"
# Rounded corners where the icon is shown as it is; to the edges where the system crops it
# (Android's masks, iOS's rounded square, which would show transparent corners as black).
"$rsvg" -w 192 -h 192 "$out/icon.svg" -o "$out/icon-192.png"
"$rsvg" -w 512 -h 512 "$out/icon.svg" -o "$out/icon-512.png"
"$rsvg" -w 512 -h 512 "$full" -o "$out/icon-maskable-512.png"
"$rsvg" -w 180 -h 180 "$full" -o "$out/apple-touch-icon.png"
