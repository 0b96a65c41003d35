#!/bin/sh
# Regenerates the README screenshots (docs/screenshots/*.png) of the main views with the headless
# renderer: each scenario in tools/screenshots/ drives the real scene through pressmark-sim and
# saves its views. Usage: tools/screenshots.sh [BUILD_DIR]   (default: build/default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
sim=$build/app/sim/pressmark-sim
if [ ! -x "$sim" ]; then
    echo "screenshots: $sim is missing; build the pressmark-sim target first" >&2
    exit 1
fi
mkdir -p "$root/docs/screenshots"
cd "$root"
for scenario in tools/screenshots/*.txt; do
    if ! "$sim" "$scenario" >/dev/null; then
        echo "screenshots: $scenario failed" >&2
        exit 1
    fi
done
ls docs/screenshots/*.png
