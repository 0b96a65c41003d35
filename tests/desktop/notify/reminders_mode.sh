#!/bin/sh
# Reminders reach a closed Pressmark (run through with_server.sh, which gives a notification
# server on a private bus): the program with its window installs the autostart entry while a
# reminder is pending, hands over to "pressmark --reminders" when it closes, and that mode shows
# what falls due and ends by itself once nothing is pending.
# Usage: reminders_mode.sh PRESSMARK SCENE WORK
set -u
pressmark=$1 scene=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
state="$XDG_STATE_HOME/pressmark"
entry="$XDG_CONFIG_HOME/autostart/org.pressmark.Pressmark.Reminders.desktop"
fail() { echo "FAIL: $*"; exit 1; }
# flock(1) -n fails while a process holds the lock.
held() { ! flock -n "$1" true 2>/dev/null; }
waitFor() {  # waitFor SECONDS COMMAND...: until the command holds
    n=$(($1 * 10)); shift
    while [ $n -gt 0 ]; do "$@" && return 0; sleep 0.1; n=$((n - 1)); done
    return 1
}

# A first start (reminders on by default) with its window: the entry appears.
"$pressmark" --scene "$scene" --culture en-US >"$work/app.out" 2>&1 &
app=$!
waitFor 20 test -f "$entry" || { kill $app; fail "no autostart entry: $(cat "$work/app.out")"; }
grep -qx "Exec=\"$pressmark\" --reminders" "$entry" || { kill $app; fail "entry: $(cat "$entry")"; }
schedule=$(ls "$state"/reminders-*.json 2>/dev/null)
[ -f "$schedule" ] || { kill $app; fail "no schedule in $state"; }

# Closing it starts the background mode, which holds its lock.
kill -TERM $app
wait $app || fail "the program ended with $?: $(cat "$work/app.out")"
waitFor 10 held "$state/reminders-runner.lock" || fail "no background reminders mode runs"

# A reminder every day at this minute, due now: the mode shows it once and keeps it for the
# same time tomorrow, with its quiet hours (which do not hold this minute).
hm=$(date '+%H:%M')
cat >"$schedule.new" <<JSON
{"version": 1, "channels": [{"id": "1", "name": "Default Channel", "importance": 4}],
 "reminders": [{"channel": "1", "title": "Pressmark", "text": "Every day at $hm",
                "icon": "icon_0", "autoCancel": true, "next": "$(date '+%Y-%m-%d') $hm:00",
                "everySeconds": 86400, "dailyAt": "$hm", "quiet": ["$hm", "$hm"]}]}
JSON
mv "$schedule.new" "$schedule"
waitFor 10 grep -q "string \"Every day at $hm\"" "$PRESSMARK_NOTIFY_MONITOR" ||
    fail "the daily reminder did not reach the server"
tomorrow="$(date -d tomorrow '+%Y-%m-%d') $hm:00"
waitFor 10 grep -q "\"next\": \"$tomorrow\"" "$schedule" ||
    fail "the daily reminder is not kept for tomorrow: $(cat "$schedule")"
grep -q '"dailyAt": "'"$hm"'"' "$schedule" || fail "the time of day was lost: $(cat "$schedule")"
held "$state/reminders-runner.lock" || fail "the background mode ended with a reminder pending"
[ "$(grep -c "Every day at $hm" "$PRESSMARK_NOTIFY_MONITOR")" -eq 1 ] || fail "shown more than once"

# A reminder due now (and only once): the mode shows it, then has nothing pending and ends.
now=$(date '+%Y-%m-%d %H:%M:%S')
cat >"$schedule.new" <<JSON
{"version": 1, "channels": [{"id": "1", "name": "Default Channel", "importance": 4}],
 "reminders": [{"channel": "1", "title": "Pressmark", "text": "Shown while closed",
                "icon": "icon_0", "autoCancel": true, "next": "$now", "everySeconds": 0}]}
JSON
mv "$schedule.new" "$schedule"
waitFor 10 grep -q "string \"Shown while closed\"" "$PRESSMARK_NOTIFY_MONITOR" ||
    fail "the closed app's reminder did not reach the server"
waitFor 10 sh -c "flock -n '$state/reminders-runner.lock' true" ||
    fail "the background mode did not end with nothing pending"
[ "$(grep -c "Shown while closed" "$PRESSMARK_NOTIFY_MONITOR")" -eq 1 ] || fail "shown more than once"
echo ok
