#!/bin/bash
# Walks harrowdel-server through login, record tags, refused tokens and refused bodies with curl.
# Usage: curl_walkthrough.sh path/to/harrowdel-server
set -u
server=$1
work=$(mktemp -d)
pid="" short=""
trap 'kill $pid $short 2>/dev/null; wait $pid $short 2>/dev/null; rm -rf "$work"' EXIT
failures=0

start() {  # start NAME LIFETIME: a server whose pid lands in $started and whose address in $started_base
    "$server" --port 0 --database "$work/$1.sqlite" --token-lifetime "$2" --quiet > "$work/$1.out" 2> "$work/$1.err" &
    started=$!
    for _ in $(seq 100); do grep -q listening "$work/$1.out" && break; sleep 0.05; done
    started_base="http://$(sed -n 's/^listening on //p' "$work/$1.out")"
}
# The walk's token outlives the walk however loaded the machine; expiry is checked on a server of its own.
start walk 600
pid=$started base=$started_base

expect() {  # expect NAME WANTED GOT
    if [ "$2" = "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: wanted $2, got $3"; failures=$((failures + 1)); fi
}
status() { curl -s -H 'Content-Type: application/json' -o "$work/body" -w '%{http_code}' "$@"; }
login() {
    curl -s -H 'Content-Type: application/json' -X POST "$base/v1/auth/authenticate" -d '{"appId":"harrowdel-cn-android","appToken":"harrowdel-local-secret",
        "appVersion":"5.1.1","deviceId":"device","userId":"'"$1"'","password":"'"$2"'","platform":"Android",
        "service":{"serviceName":"onesdk","accessToken":"channel-user","userId":"'"$1"'"}}'
}
field() { python3 -c 'import json,sys; print(json.load(sys.stdin)'"$1"')'; }

reply=$(login player-one secret-one)
token=$(echo "$reply" | field '["accessToken"]')
expect "login gives a token" 64 ${#token}
expect "wrong password" 401 "$(status -X POST "$base/v1/auth/authenticate" -d '{"appId":"harrowdel-cn-android","appToken":"harrowdel-local-secret","userId":"player-one","password":"guess"}')"
auth=(-H "Authorization: Bearer $token")
expect "new record" 404 "$(status "${auth[@]}" "$base/v1/sync/Player")"
expect "first save" 200 "$(status -D "$work/headers" "${auth[@]}" -X POST "$base/v1/sync/Player" -d '{"gold":10}')"
tag=$(tr -d '\r' < "$work/headers" | sed -n 's/^ETag: //p')
expect "first tag" '"1"' "$tag"
expect "load" 200 "$(status "${auth[@]}" "$base/v1/sync/Player")"
expect "loaded body" '{"gold":10}' "$(cat "$work/body")"
expect "unchanged load" 304 "$(status "${auth[@]}" -H "If-None-Match: $tag" "$base/v1/sync/Player")"
expect "save on the tag" 200 "$(status "${auth[@]}" -H "If-Match: $tag" -X POST "$base/v1/sync/Player" -d '{"gold":20}')"
expect "save on a stale tag" 412 "$(status "${auth[@]}" -H "If-Match: $tag" -X POST "$base/v1/sync/Player" -d '{"gold":30}')"

expect "missing token" 401 "$(status "$base/v1/sync/Player")"
expect "forged token" 401 "$(status -H "Authorization: Bearer ${token%????}0000" "$base/v1/sync/Player")"
other=$(login player-two secret-two | field '["accessToken"]')
expect "another player's token sees its own record" 404 "$(status -H "Authorization: Bearer $other" "$base/v1/sync/Player")"

expect "malformed JSON" 400 "$(status "${auth[@]}" -X POST "$base/v1/sync/Player" -d '{"gold":')"
expect "not an object" 400 "$(status "${auth[@]}" -X POST "$base/v1/sync/Player" -d '[1,2]')"
python3 -c 'print("[" * 100000)' > "$work/deep"
expect "deep nesting" 400 "$(status "${auth[@]}" -X POST "$base/v1/sync/Player" --data-binary @"$work/deep")"
head -c 8000000 /dev/zero | tr '\0' ' ' > "$work/huge"
expect "huge body" 413 "$(status "${auth[@]}" -X POST "$base/v1/sync/Player" --data-binary @"$work/huge")"
expect "server still up, record untouched" 200 "$(status "${auth[@]}" "$base/v1/sync/Player")"
expect "record after the refusals" '{"gold":20}' "$(cat "$work/body")"

walk=$base
start expiry 1
short=$started base=$started_base
brief=$(login player-one secret-one | field '["accessToken"]')
sleep 1.3
expect "expired token" 401 "$(status -H "Authorization: Bearer $brief" "$base/v1/sync/Player")"
base=$walk

kill -0 $pid 2>/dev/null || { echo "FAIL the server died"; failures=$((failures + 1)); }
[ $failures -eq 0 ] && echo "all passed"
exit $failures
