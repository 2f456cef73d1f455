#!/usr/bin/env bash
# Renders quillstrip.svg into the PNG sizes the program embeds (needs rsvg-convert, librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" quillstrip.svg -o "quillstrip-$size.png"
done
