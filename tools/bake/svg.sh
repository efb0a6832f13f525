#!/usr/bin/env bash
# Bakes one SVG to a PNG of the given size: svg.sh SOURCE OUTPUT WIDTH HEIGHT
set -euo pipefail
source="$1" output="$2" width="$3" height="$4"
mkdir -p "$(dirname "$output")"
rsvg-convert --width "$width" --height "$height" --format png --output "$output.tmp" "$source"
mv "$output.tmp" "$output"
