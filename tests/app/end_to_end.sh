#!/usr/bin/env bash
# The real executable under the display: started with an EUC-JP file, keys typed,
# Ctrl+S, and the saved bytes compared with what the edit must give.
set -euo pipefail
velto=$1
work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config

file=$work/memo.txt
printf '\xa4\xa2\xa4\xa4\nabc\n' > "$file"     # あい / abc, EUC-JP with LF
"$velto" --settings="$work/settings.ini" "$file" &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name 'memo.txt' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --window "$window" --clearmodifiers ctrl+End
xdotool type --window "$window" --delay 20 'XY'
xdotool key --window "$window" --clearmodifiers Return
xdotool key --window "$window" --clearmodifiers ctrl+s

expected=$(printf '\xa4\xa2\xa4\xa4\nabc\nXY\n' | od -An -tx1)
for _ in $(seq 1 50); do
  actual=$(od -An -tx1 "$file")
  [ "$actual" = "$expected" ] && { echo "end to end: saved bytes match"; exit 0; }
  sleep 0.2
done
echo "end to end: saved bytes differ"
echo "expected: $expected"
echo "actual:   $(od -An -tx1 "$file")"
exit 1
