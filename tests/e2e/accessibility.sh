#!/usr/bin/env bash
# The real executable on a Japanese desktop with the accessibility bus of a private
# session bus, read through AT-SPI as a screen reader reads it: the editing area's
# text, characters and lines, caret and insertion events for keys and typing, an
# insertion through the accessibility interface saved with the file, and the status
# bar's text after a caret move. Where gedit or Geany is installed, the same walk
# over it is printed beside ours (informative only).
if [ -z "${VELTO_A11Y_SESSION:-}" ]; then
    exec env VELTO_A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
walk=$(dirname "$(realpath "$0")")/accessibility_walk.py
desktop_start
desktop_japanese
# The harness keeps GTK away from the accessibility bus; here it is what is tested.
unset NO_AT_BRIDGE

file=$HOME/memo.txt
# こんにちは / abc 日本語 / 三行目, Shift_JIS with CR LF
printf '\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\r\nabc \x93\xfa\x96\x7b\x8c\xea\r\n\x8e\x4f\x8d\x73\x96\xda' > "$file"
cp "$file" "$HOME/original.txt"
velto_start "$file"
wait_window 'memo.txt'

/usr/bin/python3 "$walk" velto "$HOME/original.txt" cp932 || fail "the accessibility walk failed"
keys ctrl+s
# 挿入 inserted at the start through the interface, abc typed at the end.
wait_bytes "$file" "$(hex_of '\x91\x7d\x93\xfc\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\r\nabc \x93\xfa\x96\x7b\x8c\xea\r\n\x8e\x4f\x8d\x73\x96\xdaabc')"

for peer in gedit geany; do
    command -v "$peer" >/dev/null || continue
    cp "$HOME/original.txt" "$HOME/peer.txt"
    iconv -f CP932 -t UTF-8 "$HOME/original.txt" > "$HOME/peer.txt"
    "$peer" "$HOME/peer.txt" >/dev/null 2>&1 &
    e2e_pids+=($!)
    wait_window 'peer'
    echo "--- $peer, for comparison"
    /usr/bin/python3 "$walk" "$peer" "$HOME/peer.txt" utf-8 || true
done
