#!/bin/sh
# Renders the app icon at the sizes desktops look for, from its one source picture
# (packaging/icons/org.pressmark.Pressmark.svg) into packaging/icons/hicolor/NxN/apps/org.pressmark.Pressmark.png:
#   apt-get install imagemagick
# ImageMagick's own SVG renderer is named so the output does not depend on which SVG library
# happens to be installed, and PNG chunks that carry the time of making are left out: running
# this again makes the same bytes.
set -eu
icons=$(cd "$(dirname "$0")/../packaging/icons" && pwd)
for size in 16 22 24 32 48 64 128 256 512; do
    dir="$icons/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    # Drawn large, then scaled down, so small sizes get smooth edges.
    convert -background none -density 384 "MSVG:$icons/org.pressmark.Pressmark.svg" \
        -filter Lanczos -resize "${size}x${size}" \
        -strip -define png:exclude-chunks=date,time "PNG32:$dir/org.pressmark.Pressmark.png"
done
echo "icons written to $icons/hicolor"
