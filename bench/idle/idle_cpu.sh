#!/usr/bin/env bash
# How much of a core the desktop app uses, read from the process's own CPU time (user + system in
# /proc/PID/stat) over a measuring window. Cases: the home view at rest with SDL's dummy video
# driver, the same under Xvfb, and under Xvfb a running session (the push-up button pressed with
# xdotool) and a running metronome session (metronome mode turned on in Tempo first: its figure
# moves every frame besides the stopwatch). Goals: home at rest under 1 % of a core in both forms,
# a running session under 25 %.
#
#   bench/idle/idle_cpu.sh [APP] [SECONDS]     default build/default/app/desktop/pressmark, 10 s
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
app="${1:-$root/build/default/app/desktop/pressmark}"
seconds="${2:-10}"
settle=6  # the intro types its lines before the home view shows
ticks="$(getconf CLK_TCK)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpu_ticks() {  # utime + stime of a process, in clock ticks
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Runs the app with the given environment, waits, optionally runs a command against it, then
# prints the percentage of one core it used over the window.
measure() {
  local label="$1" before="$2"
  shift 2
  local data="$work/data-$RANDOM"
  mkdir -p "$data"
  env "$@" SDL_AUDIODRIVER=dummy "$app" --data-root "$data" --no-ads >"$work/log" 2>&1 &
  local pid=$!
  sleep "$settle"
  if [[ -n "$before" ]]; then eval "$before"; fi
  local t0 c0 t1 c1
  t0="$(date +%s.%N)"
  c0="$(cpu_ticks "$pid")"
  sleep "$seconds"
  t1="$(date +%s.%N)"
  c1="$(cpu_ticks "$pid")"
  # SIGKILL: a session asks before it quits, and the figures are taken already.
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v l="$label" -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%-34s %6.2f %% of a core over %.1f s\n", l, 100 * c / hz / (t1 - t0), t1 - t0 }'
}

measure "home at rest, dummy video driver" "" SDL_VIDEODRIVER=dummy

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  n=90
  while [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]]; do n=$((n + 1)); done
  display=":$n"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
  sleep 1
  measure "home at rest, Xvfb" "" DISPLAY="$display"
  # The push-up button: the middle of the window, 57 % of the way down the home view.
  press='wid="$(DISPLAY=$display xdotool search --sync --name Pressmark | head -1)"
         eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$wid")"
         DISPLAY=$display xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT * 57 / 100)) click 1
         sleep 4'
  measure "session running, Xvfb" "$press" DISPLAY="$display"
  # Taps at reference-screen points (720 x 1280) of the window, which keeps 9:16: Tempo, its
  # metronome toggle, Back, the push-up button.
  metronome='wid="$(DISPLAY=$display xdotool search --sync --name Pressmark | head -1)"
         eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$wid")"
         for xy in 205:835 360:175 360:1122 360:705; do
           DISPLAY=$display xdotool mousemove --window "$wid" \
             $((WIDTH * ${xy%:*} / 720)) $((HEIGHT * ${xy#*:} / 1280)) click 1
           sleep 0.5
         done
         sleep 4'
  measure "metronome session running, Xvfb" "$metronome" DISPLAY="$display"
else
  echo "Xvfb or xdotool missing: only the dummy driver was measured"
fi
