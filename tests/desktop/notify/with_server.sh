#!/bin/sh
# Runs a test program against a real notification server on a private session bus: Debian's
# notification-daemon on a virtual X display owns org.freedesktop.Notifications, and dbus-monitor
# records every call to it in $PRESSMARK_NOTIFY_MONITOR for the test to read.
# Exits 77 (a skip) with the reason when no such server can be started here.
# Usage: with_server.sh PROGRAM [ARGS...]
set -u
daemon=/usr/lib/notification-daemon/notification-daemon
for tool in dbus-run-session dbus-monitor dbus-send xvfb-run; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed, so no private notification server can run"
        exit 77
    fi
done
if [ ! -x "$daemon" ]; then
    echo "SKIPPED: $daemon is not installed (Debian package notification-daemon)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PRESSMARK_NOTIFY_MONITOR="$work/monitor.txt"
export PRESSMARK_NOTIFY_DAEMON="$daemon"
dbus-run-session -- sh -c '
    xvfb-run -a "$PRESSMARK_NOTIFY_DAEMON" >"$PRESSMARK_NOTIFY_MONITOR.daemon" 2>&1 &
    server=$!
    owned=no
    for i in $(seq 50); do
        if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
            grep -q "boolean true"; then owned=yes; break; fi
        sleep 0.1
    done
    if [ $owned = no ]; then
        echo "SKIPPED: notification-daemon did not take the bus name:"
        cat "$PRESSMARK_NOTIFY_MONITOR.daemon"
        kill $server 2>/dev/null
        exit 77
    fi
    dbus-monitor --session "interface=org.freedesktop.Notifications,member=Notify" \
        >"$PRESSMARK_NOTIFY_MONITOR" 2>/dev/null &
    monitor=$!
    sleep 0.3
    "$@"
    rc=$?
    kill $monitor $server 2>/dev/null
    exit $rc
' with_server "$@"
