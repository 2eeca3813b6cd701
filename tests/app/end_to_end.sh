#!/usr/bin/env bash
# The real executable under the display: started with an EUC-JP file, ASCII and
# Japanese typed, F5 (the date stamp) and Ctrl+S, and the saved bytes compared with
# what the edit must give.
set -euo pipefail
velto=$1
work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
# xdotool reads the typed text in the locale's encoding.
export LC_ALL=C.UTF-8

file=$work/memo.txt
printf '\xa4\xa2\xa4\xa4\nabc\n' > "$file"     # あい / abc, EUC-JP with LF
# The date stamp's style is the year alone, so the saved bytes are known.
printf '[LastStatus]\nTimeStyle=%%Y\n' > "$work/settings.ini"
"$velto" --settings="$work/settings.ini" "$file" &
pid=$!

# The frame may be found while it is still being mapped: try until it takes the focus.
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name 'memo.txt' 2>/dev/null | tail -n 1 || true)
  if [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null; then break; fi
  window=""
  sleep 0.2
done
[ -n "$window" ] || { echo "end to end: the editor's window did not appear"; exit 1; }
sleep 0.5
xdotool key --window "$window" --clearmodifiers ctrl+End
# Japanese typed as Unicode; the euro sign has no Shift_JIS code and becomes the geta mark.
xdotool type --window "$window" --delay 80 'XY日本ｱ€'
xdotool key --window "$window" --clearmodifiers F5 Return
xdotool key --window "$window" --clearmodifiers ctrl+s

expected=$(printf '\xa4\xa2\xa4\xa4\nabc\nXY\xc6\xfc\xcb\xdc\x8e\xb1\xa2\xae%s\n' "$(date +%Y)" | od -An -tx1)
for _ in $(seq 1 50); do
  actual=$(od -An -tx1 "$file")
  [ "$actual" = "$expected" ] && { echo "end to end: saved bytes match"; exit 0; }
  sleep 0.2
done
echo "end to end: saved bytes differ"
echo "expected: $expected"
echo "actual:   $(od -An -tx1 "$file")"
exit 1
