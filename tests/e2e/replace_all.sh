#!/usr/bin/env bash
# A file opened, the replace dialog by Ctrl+H, a word replaced everywhere by the
# dialog's keys, the dialog closed, save, and the bytes compared. VELTO_SHOTS
# names a folder for screenshots of the way.
velto=$1
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese

file=$HOME/memo.txt
printf 'cat and cat\r\n\x94\x4c cat\r\n' > "$file"   # the second line begins with 猫
velto_start "$file"
wait_window 'memo.txt'
keys ctrl+h
wait_window '^置換$'
type_text 'cat'
keys Tab
type_text 'dog'
[ -n "${VELTO_SHOTS:-}" ] && screenshot "$VELTO_SHOTS/replace-dialog-ja.png"
keys alt+a
sleep 0.5
[ -n "${VELTO_SHOTS:-}" ] && screenshot "$VELTO_SHOTS/replace-done-ja.png"
keys Escape
wait_window 'memo.txt'
keys ctrl+s
wait_bytes "$file" "$(hex_of 'dog and dog\r\n\x94\x4c dog\r\n')"
echo "$e2e_name: saved bytes match"
