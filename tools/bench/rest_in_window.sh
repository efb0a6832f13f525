#!/usr/bin/env bash
# The cost of a screen at rest in a real window: the game's title screen, its map and a level waiting for the player's
# roll beside a peer game's title screen, in the same run, in one virtual display with the software renderer. For each it prints the share of a core that the whole
# process and each of its threads took over the measured seconds (from /proc), and the memory resident at the end.
#
#   tools/bench/rest_in_window.sh [BUILD_DIR] [SECONDS] [SETTLE_SECONDS]
#
# BUILD_DIR defaults to build/dev, SECONDS (measured) to 10, SETTLE_SECONDS (from launch to the start of the
# measure) to 12. The peer is Debian's wesnoth-1.16 at 1024x768 (`apt-get install wesnoth-1.16`); it is skipped with
# a line when absent. With SHOTS=DIR set, a picture of the display at the end of each measure goes to DIR. The title
# is a new player's; the map and the level are a returning player's with five levels of the map won, made by the
# driver of the same build and then given to the game as a device folder and a stand-in server's records: the mouse
# presses the title's start button, and for the level the sixth level's button, the dialog's play button and the yes
# of the question that follows (the team is weaker than the level asks). Every
# game runs in a scratch folder, so nothing of the caller's is touched.
set -euo pipefail

build=${1:-build/dev}
seconds=${2:-10}
settle=${3:-12}
game="$build/harrowdel"
peer=/usr/games/wesnoth-1.16

export LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
display=":$((100 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [[ -n ${running:-} ]] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

ticks=$(getconf CLK_TCK)

# utime + stime of a /proc stat file, in clock ticks (the name in parentheses may hold spaces).
cpu_ticks() {
    local stat
    stat=$(cat "$1" 2>/dev/null) || {
        echo 0
        return
    }
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

# Prints the shares of a core of process $1 and its threads over $seconds, and its resident memory.
measure() {
    local pid=$1 label=$2
    declare -A before=() names=()
    local task
    for task in /proc/"$pid"/task/*; do
        before[$task]=$(cpu_ticks "$task/stat")
        names[$task]=$(cat "$task/comm" 2>/dev/null || echo "?")
    done
    local process_before
    process_before=$(cpu_ticks /proc/"$pid"/stat)
    local start end
    start=$(date +%s.%N)
    sleep "$seconds"
    end=$(date +%s.%N)
    local process_after
    process_after=$(cpu_ticks /proc/"$pid"/stat)
    local wall
    wall=$(echo "$end - $start" | bc -l)
    printf '%s process %.1f %%\n' "$label" "$(echo "100 * ($process_after - $process_before) / $ticks / $wall" | bc -l)"
    # Threads by name, those of one name summed, those under half a per cent left out.
    for task in /proc/"$pid"/task/*; do
        local now
        now=$(cpu_ticks "$task/stat")
        local name=${names[$task]:-$(cat "$task/comm" 2>/dev/null || echo "?")}
        echo "$name $((now - ${before[$task]:-0}))"
    done | awk -v ticks="$ticks" -v wall="$wall" -v label="$label" '
        { sum[$1] += $2; count[$1] += 1 }
        END { for (n in sum) { share = 100 * sum[n] / ticks / wall
              if (share >= 0.5) printf "%s thread %s x%d %.1f %%\n", label, n, count[n], share } }' | sort -k5 -rn
    awk -v label="$label" '/^VmRSS/ { printf "%s resident %.1f MiB\n", label, $2 / 1024 }' /proc/"$pid"/status
}

# Clicks at a point of the game's window, wherever the window stands on the display.
click() {
    local window
    window=$(xdotool search --pid "$running" 2>/dev/null | head -n 1) || true
    [[ -n $window ]] && xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null
    return 0
}

# Waits up to $2 seconds for the game's log to hold $1, pressing the title's start button meanwhile.
press_start_until() {
    local _
    for _ in $(seq $((2 * $2))); do
        grep -qF "$1" "$scratch/$label.log" && return 0
        click 270 683
        sleep 0.5
    done
    echo "$label: not seen within $2 s: $1"
}

# Brings a returning player from the title to the map, and to the sixth level for "level".
to_map() {
    press_start_until "[MetaContext] start-up" 90
}
to_level() {
    to_map
    sleep 4
    click 210 435
    sleep 3
    click 270 864
    # The team is weaker than the level asks: "Are you sure?", and yes.
    sleep 3
    click 380 603
}

# Launches a command, takes it where it should be with $before (a function, or "true"), leaves it $settle seconds,
# measures it and ends it.
run_and_measure() {
    local label=$1 before=$2
    shift 2
    "$@" >"$scratch/$label.log" 2>&1 &
    running=$!
    "$before"
    sleep "$settle"
    if ! kill -0 "$running" 2>/dev/null; then
        echo "$label ended before the measure; its output:"
        cat "$scratch/$label.log"
        running=
        return
    fi
    measure "$running" "$label"
    # With SHOTS=DIR, the display as measured goes to DIR/LABEL.png.
    [[ -n ${SHOTS:-} ]] && import -display "$DISPLAY" -window root "$SHOTS/$label.png"
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
    running=
}

echo "load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) processors, $seconds s measured after $settle s"

# The game's data folder is linked file by file (hard links: the game reads the live features' files as files), so
# that the stand-in server's database is the scratch folder's own.
data_folder() {
    mkdir -p "$1"
    cp -al "$(realpath "$build/data")/." "$1/"
    rm -f "$1/server.db"*
}
data_folder "$scratch/data"
mkdir -p "$scratch/home"
XDG_DATA_HOME="$scratch/home" run_and_measure title true "$game" --data-dir "$scratch/data"

# A returning player, made once by the driver: its device folder and the stand-in server's records.
printf 'progress normal 5\nwait Options\n' |
    "$build/harrowdel-drive" --data-dir "$build/data" --device-dir "$scratch/made" script - >"$scratch/made.log" 2>&1 ||
    { echo "the returning player could not be made:"; tail -n 5 "$scratch/made.log"; exit 1; }
returning() {
    data_folder "$scratch/$1/data"
    cp "$scratch/made/server.db"* "$scratch/$1/data/"
    mkdir -p "$scratch/$1/home/harrowdel"
    find "$scratch/made" -maxdepth 1 -type f ! -name 'server.db*' -exec cp {} "$scratch/$1/home/harrowdel/" \;
}
returning map
XDG_DATA_HOME="$scratch/map/home" run_and_measure map to_map "$game" --data-dir "$scratch/map/data"
returning level
XDG_DATA_HOME="$scratch/level/home" run_and_measure level to_level "$game" --data-dir "$scratch/level/data"

if [[ -x $peer ]]; then
    HOME="$scratch/home" run_and_measure peer_title true "$peer" --resolution 1024x768 --windowed --nosound --nomusic
else
    echo "peer: $peer is not installed"
fi
