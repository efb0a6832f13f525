#!/bin/bash
# A driver run writes nothing into the content folder: the device's folder and the stand-in server's records are
# the run's own. The content folder is shared by every run on the same build, often several at once, and by the
# player's own game, whose saves the stand-in server keeps there.
# Usage: drive_leaves_content.sh path/to/harrowdel-drive DATA-DIR
set -u
drive=$1
data=$(realpath "$2")
# Beside the content, so that it can be linked to.
work=$(mktemp -d -p "$(dirname "$data")")
trap 'rm -rf "$work"' EXIT
# The content as hard links: whatever the run writes there is a file with a single link.
cp -al "$data" "$work/data"
# Records an earlier game left there would be written to in place; the copy starts without them.
rm -f "$work/data"/server.db*
"$drive" --data-dir "$work/data" check > "$work/run.log" 2>&1 || { echo "FAIL the check run failed"; tail -20 "$work/run.log"; exit 1; }
written=$(cd "$work/data" && find . -type f -links 1 | sort)
[ -z "$written" ] || { echo "FAIL the run wrote into the content folder:"; echo "$written"; exit 1; }
echo "drive_leaves_content: ok"
