#!/usr/bin/env bash
# Bakes one SVG to a PNG of the given size, softened by a Gaussian blur of the given radius in pixels when it is
# above 0: svg.sh SOURCE OUTPUT WIDTH HEIGHT [BLUR]
set -euo pipefail
source="$1" output="$2" width="$3" height="$4" blur="${5:-0}"
mkdir -p "$(dirname "$output")"
rsvg-convert --width "$width" --height "$height" --format png --output "$output.tmp" "$source"
if [[ "$blur" != 0 ]]; then
  # The edge pixels repeat outwards, so the border does not darken into the blur.
  convert "png:$output.tmp" -virtual-pixel edge -channel RGBA -blur "0x$blur" "png:$output.tmp"
fi
mv "$output.tmp" "$output"
