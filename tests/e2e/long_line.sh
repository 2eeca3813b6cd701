#!/usr/bin/env bash
# The real executable with a file of one 3 MB line (Shift_JIS, no line break): word
# wrap switched on through the Format menu, a character typed at the start of the
# line and one at its end, Ctrl+S, and the saved file compared with the original and
# the two characters; the line stays one line and the setting is kept.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
desktop_start
desktop_japanese

file=$HOME/long.txt
original=$HOME/original.bin
# あい漢字abc in Shift_JIS is 11 bytes: 272727 of them, no pair cut at the end.
LC_ALL=C awk 'BEGIN { u = "\202\240\202\242\212\277\216\232abc"; for (i = 0; i < 272727; i++) printf "%s", u }' > "$original"
cp "$original" "$file"
cd "$HOME"
velto_start "$file"
wait_window 'long.txt'

keys alt+o w
type_text 'X'
keys ctrl+End
type_text 'Y'
keys ctrl+s

expected=$HOME/expected.bin
{ printf 'X'; cat "$original"; printf 'Y'; } > "$expected"
saved=""
for _ in $(seq 1 100); do
    if cmp -s "$file" "$expected"; then
        saved=yes
        break
    fi
    sleep 0.2
done
[ -n "$saved" ] || fail "the saved file differs: $(stat -c %s "$file") bytes, $(cmp "$file" "$expected" 2>&1 | head -n 1)"
grep -q '^WordWrap=1' "$HOME/.config/Velto/Velto.conf" || fail "word wrap was not switched on: $(cat "$HOME/.config/Velto/Velto.conf")"
