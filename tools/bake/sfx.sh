#!/usr/bin/env bash
# Bakes a sound effect recipe to a levelled Ogg: sfx.sh RECIPE.sfx OUTPUT.ogg
#
# A recipe is a short bash script of sox commands run in an empty folder; it writes out.wav.
# It may use $RATE, and the helpers below.
set -euo pipefail
recipe="$(realpath "$1")" output="$(realpath -m "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export RATE=44100

# tone NAME SECONDS SYNTH-ARGS... : a mono sound from sox's synth, at the shared rate, kept in
# float so that steps before the final levelling do not clip.
tone() {
  local name="$1" seconds="$2"
  shift 2
  sox -n -r "$RATE" -c 1 -e floating-point -b 32 "$name" synth "$seconds" "$@"
}
# mix OUT IN... : adds sounds together (each pre-scaled by half to leave headroom).
mix() {
  local out="$1"
  shift
  if [ $# -eq 1 ]; then cp "$1" "$out"; else sox -m "$@" "$out"; fi
}
# join OUT IN... : plays sounds one after another.
join() {
  local out="$1"
  shift
  sox "$@" "$out"
}
# delay IN OUT SECONDS : pads the front with silence.
delay() { sox "$1" "$2" pad "$3" 0; }
# ring IN OUT TAIL-SECONDS REVERB-ARGS... : adds silence for the tail, then reverb.
ring() {
  local in="$1" out="$2" tail="$3"
  shift 3
  sox "$in" ring-padded.wav pad 0 "$tail"
  sox ring-padded.wav "$out" reverb "$@"
}
# fadeout IN OUT SECONDS : fades the last SECONDS to silence (its own step, so the length is known).
fadeout() { sox "$1" "$2" fade q 0 0 "$3"; }

cd "$work"
# shellcheck source=/dev/null
source "$recipe"
[ -f out.wav ] || { echo "$1: the recipe wrote no out.wav" >&2; exit 1; }
python3 "$here/level.py" out.wav "$output" sfx
