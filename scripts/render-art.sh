#!/usr/bin/env bash
# Renders the hero pictures resources/Images/*.png from their drawings in resources/art/*.svg, and the
# application icon's sizes resources/icons/fennowick-SIZE.png from resources/icons/fennowick.svg.
# Run it after changing a drawing and commit the pictures it writes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046
g++ -std=c++20 -fPIC "$root/scripts/render-art.cpp" -o "$work/render-art" \
  $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
for drawing in "$root"/resources/art/*.svg; do
  QT_QPA_PLATFORM=offscreen "$work/render-art" "$drawing" "$root/resources/Images/$(basename "$drawing" .svg).png"
done
for size in 16 24 32 48 64 128 256; do
  QT_QPA_PLATFORM=offscreen "$work/render-art" "$root/resources/icons/fennowick.svg" \
    "$root/resources/icons/fennowick-$size.png" "$size"
done
