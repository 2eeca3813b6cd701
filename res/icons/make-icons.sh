#!/usr/bin/env bash
# Makes the installed icons from the program's own: the hand-drawn 16, 32 and
# 48 pixel images (res/VeltoIcon*.xpm) as they are, the larger sizes rendered
# from velto.svg, and velto.ico for the Windows executables. Run it after changing
# the icon (needs imagemagick and librsvg2-bin); its output is kept in the tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 32 48; do
    convert "$here/../VeltoIcon$size.xpm" -strip "PNG32:$here/velto-$size.png"
done
for size in 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$here/velto.svg" | convert - -strip "PNG32:$here/velto-$size.png"
done
convert "$here"/velto-{16,32,48,256}.png "$here/velto.ico"
