#!/bin/sh
# A second Pressmark on a data folder that one already uses says so and writes nothing there (two
# programs would each keep their own day total and the last writer would lose the other's
# counts); another folder runs side by side, and the folder is free again once the first ends.
# Usage: second_launch.sh PRESSMARK SCENE WORK
set -u
pressmark=$1 scene=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAIL: $*"
    [ -n "${first:-}" ] && kill -CONT "$first" 2>/dev/null && kill "$first" 2>/dev/null
    exit 1
}
launch() { "$pressmark" --scene "$scene" --culture en-US "$@"; }
snapshot() { (cd "$work/one" && find . -type f -exec cksum {} + | sort); }

"$pressmark" --scene "$scene" --culture en-US --data-root "$work/one" --frames 1000000 \
    >"$work/first.out" 2>&1 &
first=$!
for i in $(seq 100); do
    grep -q "pressmark " "$work/one/pressmark.log" 2>/dev/null && break
    sleep 0.1
done
grep -q "pressmark " "$work/one/pressmark.log" 2>/dev/null || fail "the first program did not start"
# Held still meanwhile, the first writes nothing: whatever changes is the second's doing. It keeps
# its lock, and the request for its window waits in its socket's queue.
kill -STOP "$first"
before=$(snapshot)

launch --data-root "$work/one" --frames 30 >"$work/second.out" 2>&1
rc=$?
[ $rc -eq 3 ] || fail "the second launch exited with $rc, not 3: $(cat "$work/second.out")"
grep -q "Pressmark is already running with the data folder $work/one; it has been asked to show its window" \
    "$work/second.out" || fail "the second launch did not say why: $(cat "$work/second.out")"
[ "$(snapshot)" = "$before" ] || fail "the second launch wrote into the data folder:
$before
$(snapshot)"

kill -CONT "$first"

launch --data-root "$work/two" --frames 30 >"$work/other.out" 2>&1 ||
    fail "another data folder did not run beside the first: $(cat "$work/other.out")"

kill "$first"
wait "$first"
rc=$?
first=
# SDL turns the signal into a request to quit, which the program honours.
[ $rc -eq 0 ] || fail "the first program ended with $rc: $(cat "$work/first.out")"
launch --data-root "$work/one" --frames 30 >"$work/third.out" 2>&1 ||
    fail "the folder stayed taken after the first ended: $(cat "$work/third.out")"
echo "ok"
