#!/bin/sh
# Regenerates the README screenshots (docs/screenshots/*.png) of the main views with the headless
# renderer: each scenario in tools/screenshots/ drives the real scene through pressmark-sim and
# saves its views. Usage: tools/screenshots.sh [BUILD_DIR]   (default: build/default)
#
# With a language, the same views in that language and its country's formats go to OUT_DIR
# instead (the README's German row is docs/screenshots/de):
#   tools/screenshots.sh BUILD_DIR de docs/screenshots/de
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
lang=${2:-}
out=${3:-}
sim=$build/app/sim/pressmark-sim
if [ ! -x "$sim" ]; then
    echo "screenshots: $sim is missing; build the pressmark-sim target first" >&2
    exit 1
fi
if [ -n "$lang" ] && [ -z "$out" ]; then
    echo "screenshots: a language needs a folder for its pictures" >&2
    exit 2
fi
cd "$root"
if [ -z "$lang" ]; then
    mkdir -p docs/screenshots
    for scenario in tools/screenshots/*.txt; do
        if ! "$sim" "$scenario" >/dev/null; then
            echo "screenshots: $scenario failed" >&2
            exit 1
        fi
    done
    ls docs/screenshots/*.png
    exit 0
fi

# The English scenarios with the language and culture in place of en-US, and the pictures sent
# to OUT_DIR; the time-lapse's GIF and its English toast stay with the English run.
mkdir -p "$out"
culture=$(printf '%s-%s' "$lang" "$(printf '%s' "$lang" | tr a-z A-Z)")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for scenario in tools/screenshots/*.txt; do
    name=$(basename "$scenario")
    [ "$name" = timelapse.txt ] && continue
    sed -e "s|^culture en-US\$|language $lang\nculture $culture|" \
        -e "s|^screenshot docs/screenshots/|screenshot $out/|" "$scenario" > "$tmp/$name"
    if ! "$sim" "$tmp/$name" >/dev/null; then
        echo "screenshots: $scenario in $lang failed" >&2
        "$sim" "$tmp/$name" | tail -3 >&2
        exit 1
    fi
done
ls "$out"/*.png
