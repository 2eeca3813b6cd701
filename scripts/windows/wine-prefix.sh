#!/usr/bin/env bash
# Creates the wine prefix for the Windows tests at $WINEPREFIX once: wine's first
# run, without the Mono and Gecko installers, under the display of the caller. The
# system's Japanese faces (fonts-noto-cjk) are linked into its Fonts folder, so
# the Japanese menus and text are drawn whether or not wine asks fontconfig.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX is not set}"
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$WINEPREFIX/.velto-ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    VELTO_WINE_TIMEOUT=240 "$here/wine-run.sh" wineboot --init >/dev/null 2>&1 ||
        { echo "wine: the first run did not finish" >&2; exit 1; }
    timeout 60 wineserver -w || true
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    for font in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc; do
        [ -e "$font" ] && ln -sf "$font" "$fonts/"
    done
    touch "$WINEPREFIX/.velto-ready"
fi
