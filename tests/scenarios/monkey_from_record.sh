#!/bin/bash
# Random play from a record made through the game: the timed features' script plays a returning player into a bought
# booster, an offer still on sale, the calendar and a quest collected and a patrol back for its claim, on a device
# folder of its own; the monkey then plays on from that record (with server faults when a rate is given). With
# `guild` last, the game runs with the full guild services and the player founds a guild before the monkey starts.
# Usage: monkey_from_record.sh path/to/harrowdel-drive DATA-DIR FRAMES [SEED [FAULTS-PER-MINUTE [guild]]]
set -u
drive=$1
data=$2
frames=$3
seed=${4:-1}
faults=${5:-0}
guilds=()
[ "${6:-}" = guild ] && guilds=(--full-guilds)
here=$(dirname "$0")
device=$(mktemp -d)
trap 'rm -rf "$device"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
"$drive" --data-dir "$data" --device-dir "$device" --draw-every 16 --language en \
    --player "$here/data/records/timed_features_player.json" script "$here/scripts/timed_features_record.txt" \
    > "$device/record.log" 2>&1 || { echo "FAIL the timed features' record was not made"; tail -20 "$device/record.log"; exit 1; }
if [ ${#guilds[@]} -gt 0 ]; then
    "$drive" --data-dir "$data" --device-dir "$device" --draw-every 16 --language en "${guilds[@]}" \
        script "$here/scripts/guild_record.txt" > "$device/guild.log" 2>&1 ||
        { echo "FAIL the guild was not founded"; tail -20 "$device/guild.log"; exit 1; }
fi
"$drive" --data-dir "$data" --device-dir "$device" --draw-every 16 --seed "$seed" \
    "${guilds[@]}" monkey "$frames" --kept-record --server-faults "$faults"
