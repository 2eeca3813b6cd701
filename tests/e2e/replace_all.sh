#!/usr/bin/env bash
# A file opened, the replace dialog by Ctrl+H, a word replaced everywhere by the
# dialog's keys, the dialog closed, save, and the bytes compared. VELTO_SHOTS
# names a folder for screenshots of the way.
velto=$1
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese
# Works around the settings location that another change mends.
mkdir -p "$HOME/.Velto"

# xdotool does not match a Japanese title; wmctrl lists it.
wait_dialog() {
    local id _
    for _ in $(seq 1 50); do
        id=$(wmctrl -l | awk -v t="$1" '{ name = $0; sub(/^[^ ]+ +[^ ]+ +[^ ]+ /, "", name); if (name == t) print $1 }' | tail -n 1)
        if [ -n "$id" ] && xdotool windowactivate --sync "$id" >/dev/null 2>&1; then
            sleep 0.3
            return 0
        fi
        sleep 0.2
    done
    fail "no window titled '$1' appeared"
}

file=$HOME/memo.txt
printf 'cat and cat\r\n\x94\x4c cat\r\n' > "$file"   # the second line begins with 猫
velto_start "$file"
wait_window 'memo.txt'
keys ctrl+h
wait_dialog '置換'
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
