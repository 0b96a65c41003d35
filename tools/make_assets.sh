#!/bin/sh
# Makes the session's sounds and phase pictures from nothing but Debian's tools, so every asset
# of the project's own can be made again byte for byte:
#   apt-get install espeak-ng sox imagemagick
# Usage: tools/make_assets.sh [ASSET_DIR]   (default: the repository's assets/)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../assets"}
sounds="$out/sounds"
pictures="$out/pictures"
mkdir -p "$sounds" "$pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every sound: 22050 Hz, mono, 16-bit PCM, which every mixer loads.
fmt="-r 22050 -c 1 -b 16 -e signed-integer"

# The spoken phase cues: a clear voice, a little slow, trimmed of leading silence so the word
# falls on the beat.
say() {
    espeak-ng -v en-us -s 150 -a 180 -w "$work/$1.raw.wav" "$2"
    sox -R -D "$work/$1.raw.wav" $fmt "$sounds/$1.wav" silence 1 0.01 1% norm -1
}
say down "Down"
say hold "Hold"
say up "Up"

# Free-mode count without ticks: a short bright two-note chime.
sox -R -D -n $fmt "$work/c1.wav" synth 0.09 sine 880 fade 0 0.09 0.04
sox -R -D -n $fmt "$work/c2.wav" synth 0.14 sine 1318.5 fade 0 0.14 0.09
sox -R -D "$work/c1.wav" "$work/c2.wav" $fmt "$sounds/count.wav" norm -3

# The metronome tick: a short, dry click.
sox -R -D -n $fmt "$sounds/tick.wav" synth 0.03 square 1800 fade 0 0.03 0.025 norm -6

# A count while ticks run: lower and fuller than the tick, so the fourth beat stands out.
sox -R -D -n $fmt "$sounds/count_ticks.wav" synth 0.16 triangle 523.25 fade 0 0.16 0.12 norm -3

# The countdown: three beeps a second apart, then a long high one at "GO!" (3 s in).
sox -R -D -n $fmt "$work/beep.wav" synth 0.15 sine 660 fade 0 0.15 0.05
sox -R -D -n $fmt "$work/gap.wav" trim 0 0.85
sox -R -D -n $fmt "$work/go.wav" synth 0.5 sine 1320 fade 0 0.5 0.3
sox -R -D "$work/beep.wav" "$work/gap.wav" "$work/beep.wav" "$work/gap.wav" "$work/beep.wav" \
    "$work/gap.wav" "$work/go.wav" $fmt "$sounds/countdown.wav" norm -3

# The intro's typing sound: one short key strike, a dry click over a soft body.
sox -R -D -n $fmt "$work/key_click.wav" synth 0.012 square 2400 fade 0 0.012 0.01
sox -R -D -n $fmt "$work/key_body.wav" synth 0.05 sine 320 fade 0 0.05 0.045
sox -R -D -m "$work/key_click.wav" "$work/key_body.wav" $fmt "$sounds/type.wav" norm -6

# The three phase pictures: a figure on a mat, arms bent (down), chest near the floor (hold) and
# arms straight (up). PNG metadata that carries the time of making is left out.
picture() {
    name=$1
    shoulder_y=$2
    elbow=$3
    convert -size 256x256 xc:none \
        -fill '#2b3a55' -draw 'roundrectangle 8,220 248,236 6,6' \
        -stroke '#f2a541' -strokewidth 14 -fill none \
        -draw "stroke-linecap round stroke-linejoin round line 40,206 196,$shoulder_y" \
        -draw "stroke-linecap round stroke-linejoin round polyline 196,$shoulder_y $elbow 200,214" \
        -draw "stroke-linecap round line 40,206 30,214" \
        -stroke none -fill '#f2a541' -draw "circle 214,$((shoulder_y - 12)) 228,$((shoulder_y - 12))" \
        -strip -define png:exclude-chunks=date,time "$pictures/$name.png"
}
picture pushup_down 176 "168,194"
picture pushup_hold 192 "164,202"
picture pushup_up 120 "198,168"

# What the home screen shows before the day has a photo: a camera outline on a light card.
convert -size 300x300 xc:'#dfe3ea' \
    -fill none -stroke '#9aa3b5' -strokewidth 8 \
    -draw 'roundrectangle 80,110 220,210 14,14' -draw 'circle 150,160 150,188' \
    -stroke none -fill '#9aa3b5' -draw 'roundrectangle 118,92 162,112 4,4' \
    -strip -define png:exclude-chunks=date,time "$pictures/no_photo.png"

# The history's placeholders. Today without a photo: the camera on the accent colour with a plus,
# since pressing it takes one. An earlier day without a photo: the camera crossed out, muted.
convert -size 300x300 xc:'#ff6b3d' \
    -fill none -stroke '#ffffff' -strokewidth 8 \
    -draw 'roundrectangle 80,110 220,210 14,14' -draw 'circle 150,160 150,188' \
    -stroke none -fill '#ffffff' -draw 'roundrectangle 118,92 162,112 4,4' \
    -draw 'rectangle 205,50 215,90' -draw 'rectangle 190,65 230,75' \
    -strip -define png:exclude-chunks=date,time "$pictures/today_photo.png"
convert -size 300x300 xc:'#2a3542' \
    -fill none -stroke '#6b7785' -strokewidth 8 \
    -draw 'roundrectangle 80,110 220,210 14,14' -draw 'circle 150,160 150,188' \
    -draw 'line 70,230 230,80' \
    -stroke none -fill '#6b7785' -draw 'roundrectangle 118,92 162,112 4,4' \
    -strip -define png:exclude-chunks=date,time "$pictures/no_photo_day.png"

echo "assets written to $out"
