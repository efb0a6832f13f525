#!/usr/bin/env bash
# Runs one baking step through a cache shared by every checkout and build of this machine, so that a fresh build
# copies what another already baked from the same inputs instead of rendering and synthesising it again:
#
#   cached.sh OUTPUT INPUT... -- COMMAND ARG...
#
# The key is the content of every INPUT (the source and each script or data file the step reads) and the
# command's arguments, with OUTPUT and each INPUT named by position rather than path, so two checkouts agree.
# HARROWDEL_BAKE_CACHE names the folder (default: the user's cache folder); set it to an empty string to bake
# without the cache.
set -euo pipefail
output="$1"
shift
inputs=()
while (($#)) && [[ "$1" != -- ]]; do
  inputs+=("$1")
  shift
done
[[ "${1:-}" == -- ]] || { echo "cached.sh: no command after the inputs" >&2; exit 2; }
shift

cache="${HARROWDEL_BAKE_CACHE-${XDG_CACHE_HOME:-$HOME/.cache}/harrowdel-bake}"
if [[ -z "$cache" ]]; then exec "$@"; fi

key="$(
  {
    for arg in "$@"; do
      named="$arg"
      [[ "$arg" == "$output" ]] && named="<output>"
      for i in "${!inputs[@]}"; do [[ "$arg" == "${inputs[i]}" ]] && named="<input $i>"; done
      printf 'arg %s\n' "$named"
    done
    for input in "${inputs[@]}"; do
      printf 'input %s\n' "$(sha256sum < "$input")"
    done
  } | sha256sum | cut -c1-64
)"
entry="$cache/${key:0:2}/$key.${output##*.}"

mkdir -p "$(dirname "$output")"
if [[ -f "$entry" ]]; then
  cp "$entry" "$output.cached.tmp" && mv "$output.cached.tmp" "$output"
  exit 0
fi

"$@"
# Stored under a name of its own first, so that a build reading the cache at the same time never sees half a file.
mkdir -p "$(dirname "$entry")"
tmp="$(mktemp "$entry.XXXXXX")"
cp "$output" "$tmp" && mv "$tmp" "$entry" || rm -f "$tmp"
