#!/bin/bash
# The game executable itself, as a player starts it: a window on a virtual display, the stand-in server it starts
# beside itself, a fresh device folder. A mouse click on the splash's start button logs in and makes a new player;
# a quit request (the terminate signal, which the window system turns into a quit) ends it cleanly. Any logged error
# but the new player's own line fails the run.
# Usage: window_boot.sh path/to/harrowdel   (needs xvfb-run and xdotool)
set -u
game=$1
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT

if [ -z "${WINDOW_BOOT_DISPLAY:-}" ]; then
    # Re-enter under a display of the game's own size, so that screen and window coordinates agree.
    WINDOW_BOOT_DISPLAY=1 exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$@"
fi

export XDG_DATA_HOME="$work/device"
"$game" --language en --window 540x960 > "$work/out" 2> "$work/err" &
pid=$!

seen() { grep -qF "$1" "$work/err"; }
# A click at a point of the game's window, wherever the window stands on the display: a display larger than the
# window centres it, so display coordinates would miss.
click() {
    local window
    window=$(xdotool search --pid $pid 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
        xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null
    else
        xdotool mousemove "$1" "$2" click 1 2>/dev/null
    fi
}
wait_for() {  # wait_for TEXT SECONDS [click]: polls the log, clicking the start button meanwhile if asked
    for _ in $(seq $((2 * $2))); do
        seen "$1" && return 0
        kill -0 $pid 2>/dev/null || { echo "FAIL the game ended while waiting for: $1"; return 1; }
        [ "${3:-}" = click ] && click 270 683
        sleep 0.5
    done
    echo "FAIL not seen within $2 s: $1"
    return 1
}

ok=0
wait_for "POST /v1/auth/authenticate 200" 120 click &&
    wait_for "GET /v1/sync/Player 404" 60 &&
    wait_for "Player state not found from server, creating new player" 30 && ok=1
# A few seconds on the first-time flow, then the game is asked to quit.
[ $ok = 1 ] && sleep 5
kill -TERM $pid
for _ in $(seq 60); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
if kill -0 $pid 2>/dev/null; then
    echo "FAIL the game did not end when asked to quit"
    ok=0
    kill -9 $pid
fi
wait $pid
rc=$?
pid=""
[ $rc = 0 ] || { echo "FAIL the game ended with status $rc"; ok=0; }
errors=$(grep -F "[error]" "$work/err" | grep -vF "[PlayerLoader] Player state not found from server")
[ -z "$errors" ] || { echo "FAIL logged errors:"; echo "$errors"; ok=0; }
[ -s "$XDG_DATA_HOME/harrowdel/auth.json" ] || { echo "FAIL no login was kept on the device"; ok=0; }
[ $ok = 1 ] || { echo "--- game log"; grep -v "^ALSA" "$work/err" | tail -n 40; exit 1; }
echo "ok   the game booted in a window, logged in, made a player and closed cleanly"
