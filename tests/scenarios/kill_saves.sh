#!/bin/bash
# The game stopped dead (SIGKILL) at random moments while the monkey plays it, against a stand-in server that runs
# on its own: every save the server confirmed to the game before a kill is still there when the same device starts
# again, and the game comes back onto it, never onto an older copy or a new player.
#
# The driver writes "record tag N" each time the server hands the game a new entity tag for its player record (a
# load or a confirmed save); the server's tags count the record's versions, so the first tag of a start must be at
# least the last one confirmed before the kill. The first start makes a returning player with some levels won, or,
# with FROM set to new, leaves the new player to the monkey, whose first save comes as it enters the first level. One
# kill in four comes during the start-up, before the record is loaded; of the others, a third come within a second and
# a half of a confirmed save, when the next one may be on its way, a third just after the server answered a purchase's
# verification or took a tournament score, or a claim (a quest, a calendar day, a patrol) landed in the record, and a
# third a few seconds into the play. A start that ends by itself, or that meets "not found" for a record the server
# has confirmed, fails the run. With FROM set to timed, the player is first played into being by the timed features'
# script (a bought booster and an offer still on sale, the calendar and a quest collected, a patrol back for its
# claim, the tournaments joined), and every start plays on from it.
# After each kill the records on the server are checked (record_balance.py): no balance below zero, nothing bought,
# claimed or held twice; so is the monkey's own check of the record it held.
# Usage: kill_saves.sh path/to/harrowdel-drive path/to/harrowdel-server DATA-DIR [KILLS [SEED [FROM]]]
set -u
drive=$1
server=$2
data=$3
kills=${4:-4}
RANDOM=${5:-1}
from=${6:-returning}
work=$(mktemp -d)
serverPid=""
pid=""
trap '[ -n "$pid" ] && kill -KILL $pid 2>/dev/null; [ -n "$serverPid" ] && kill $serverPid 2>/dev/null; wait; rm -rf "$work"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}

"$server" --port 0 --database "$work/server.db" > "$work/server.out" 2>&1 &
serverPid=$!
for _ in $(seq 100); do grep -q "^listening on " "$work/server.out" && break; sleep 0.1; done
address=$(sed -n 's/^listening on //p' "$work/server.out" | head -1)
[ -n "$address" ] || { echo "FAIL the server did not start"; cat "$work/server.out"; exit 1; }

here=$(dirname "$0")
if [ "$from" = timed ]; then
    "$drive" --data-dir "$data" --device-dir "$work/device" --server "http://$address" --draw-every 16 --language en \
        --player "$here/data/records/timed_features_player.json" script "$here/scripts/timed_features_record.txt" \
        > "$work/record.log" 2>&1 || { echo "FAIL the timed features' record was not made"; tail -20 "$work/record.log"; exit 1; }
fi
tags() { sed -n 's/.*record tag "\([0-9]*\)".*/\1/p' "$1"; }
# The server writes each request it answered: the purchases it verified and the tournament scores it took; the
# driver writes each claim as it lands in the record: quests, calendar days, patrols and tournament legs.
exchanges() {
    echo $(($(grep -c -E '^POST /v1/(iap/|tournament/.*/score)' "$work/server.out") +
        $(grep -c '^monkey: frame .*: collected: ' "$1")))
}
inside=0
confirmed=0
for run in $(seq 0 "$kills"); do
    log="$work/start$run.log"
    returning=()
    [ "$run" = 0 ] && [ "$from" = returning ] && returning=(--progress normal 12)
    [ "$from" = timed ] && returning=(--kept-record)
    "$drive" --data-dir "$data" --device-dir "$work/device" --server "http://$address" --seed $((run + 1)) \
        --draw-every 16 monkey 1000000000 "${returning[@]}" > "$log" 2>&1 &
    pid=$!
    # The first start is killed only once its player is saved; so is the last, which only checks.
    early=0
    within=0
    [ "$run" -gt 0 ] && [ "$run" -lt "$kills" ] && [ $((RANDOM % 4)) = 0 ] && early=1
    if [ $early = 1 ]; then
        sleep "$((RANDOM % 3)).$((RANDOM % 10))"
    else
        for _ in $(seq 1200); do
            [ -n "$(tags "$log")" ] && break
            kill -0 $pid 2>/dev/null || break
            sleep 0.1
        done
        [ -n "$(tags "$log")" ] || { echo "FAIL start $run: the game never had its record"; tail -20 "$log"; exit 1; }
        if [ "$run" -lt "$kills" ]; then
            kind=$((RANDOM % 3))
            if [ $kind = 2 ]; then
                # Inside a purchase, a claim or a tournament score: once the server has answered its verification
                # or taken the score, or the claim has landed in the record (or after ten seconds), within a few
                # tenths of a second, while the game grants what it was answered and has yet to save it.
                asked=$(exchanges "$log")
                for _ in $(seq 100); do
                    [ "$(exchanges "$log")" -gt "$asked" ] && { inside=$((inside + 1)); within=1; break; }
                    kill -0 $pid 2>/dev/null || break
                    sleep 0.1
                done
                sleep "0.$((RANDOM % 5))"
            elif [ $kind = 0 ]; then
                # Close to a save: once the next tag has come (or after half a minute), within a second and a half,
                # when the save after it may be on its way.
                seen=$(tags "$log" | wc -l)
                for _ in $(seq 300); do
                    [ "$(tags "$log" | wc -l)" -gt "$seen" ] && break
                    kill -0 $pid 2>/dev/null || break
                    sleep 0.1
                done
                sleep "$((RANDOM % 2)).$((RANDOM % 10))"
            else
                sleep "$((2 + RANDOM % 12)).$((RANDOM % 10))"
            fi
        fi
    fi
    kill -0 $pid 2>/dev/null || { echo "FAIL start $run: the game ended by itself"; tail -20 "$log"; exit 1; }
    kill -KILL $pid
    wait $pid 2>/dev/null
    pid=""
    first=$(tags "$log" | head -1)
    # The monkey may delete the account; from the new login on, the versions are those of a new player.
    renewed="the device has a new login"
    if [ -n "$first" ] && [ "$first" -lt "$confirmed" ]; then
        echo "FAIL start $run came back onto version $first, but version $confirmed was confirmed before the kill"
        exit 1
    fi
    if [ "$confirmed" -gt 0 ] && sed "/$renewed/q" "$log" | grep -q "Player state not found"; then
        echo "FAIL start $run made a new player, but version $confirmed was confirmed before"
        exit 1
    fi
    if grep -q "$renewed" "$log"; then
        confirmed=0
        last=$(sed -n "/$renewed/,\$p" "$log" | tags /dev/stdin | tail -1)
        echo "start $run: the account was deleted; a new player from here"
    else
        last=$(tags "$log" | tail -1)
    fi
    [ -n "$last" ] && [ "$last" -gt "$confirmed" ] && confirmed=$last
    if grep -q "^monkey: frame .*negative balance" "$log"; then
        echo "FAIL start $run: $(grep -m1 "^monkey: frame .*negative balance" "$log")"
        exit 1
    fi
    "$here/record_balance.py" "$work/server.db" || { echo "FAIL start $run left the records above"; exit 1; }
    echo "start $run: came back onto version ${first:--}, killed after version ${last:--}$([ $early = 1 ] && echo ', during the start-up')$([ $within = 1 ] && echo ', inside a purchase, a claim or a score')"
done
echo "kill_saves: ok, $kills kills ($inside inside a purchase, a claim or a score), last confirmed version $confirmed"
