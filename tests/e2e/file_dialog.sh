#!/usr/bin/env bash
# The file dialog and opening by name with the real executable, by keys: an EUC-JP
# file saved under a new name with the Network format chosen in the dialog, a later
# Ctrl+S that keeps it; the Mac box ticked in the Open dialog and a CR file then
# kept as Mac; a file dropped on the modified text by a real drag from another
# program, after the save question.
# With VELTO_E2E_SHOTS set to a folder, the dialogs are photographed there.
source "$(dirname "$0")/desktop.sh"
velto=$1
: "${VELTO_DRAG_SOURCE:?the drag source program (velto_drag_source)}"
desktop_start
desktop_japanese

work=$HOME/work
mkdir -p "$work"
printf '\xa4\xa2\xa4\xa4\nabc\n' > "$work/memo.txt"   # あい / abc, EUC-JP with LF
printf 'a\rb\r' > "$work/mac.txt"
printf 'dropped\n' > "$work/dropped.txt"
shots=${VELTO_E2E_SHOTS:-}

# wait_bytes reads the file at once: give the save its moment first.
wait_file() {
    local _
    for _ in $(seq 1 50); do
        [ -e "$1" ] && return 0
        sleep 0.2
    done
    fail "$1 was not written"
}
shot() { [ -z "$shots" ] || screenshot "$shots/$1.png"; }

velto_start "$work/memo.txt"
wait_window 'memo.txt'

# Save As: from the name field back to the radio buttons (the selected one takes
# the focus), Network, forward round to the name field, a new name, Return.
keys alt+f a
wait_window '^名前を付けて保存$'
shot save-dialog
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Right
shot save-dialog-network
# The box, ticked (the Mac button comes alive) and cleared again.
keys Tab space
shot save-dialog-mac-allowed
keys space Tab Tab Tab Tab ctrl+a
type_text 'memo-jis.txt'
keys Return
wait_file "$work/memo-jis.txt"
wait_bytes "$work/memo-jis.txt" "$(hex_of '\x1b$B$"$$\x1b(B\r\nabc\r\n')"
wait_window 'memo-jis.txt'
shot status-network

# A later save keeps the format without asking.
keys ctrl+End
type_text 'X'
keys ctrl+s
wait_bytes "$work/memo-jis.txt" "$(hex_of '\x1b$B$"$$\x1b(B\r\nabc\r\nX')"

# Open: from the file list past the format buttons (「自動判別」 chosen) to the Mac box and
# tick it, then the name in the location field and Return.
keys ctrl+o
wait_window '^開く$'
keys Tab Tab space
shot open-dialog-mac-ticked
keys ctrl+l
type_text "$work/mac.txt"
keys Return
wait_window 'mac.txt'
keys ctrl+End
type_text 'Y'
keys ctrl+s
wait_bytes "$work/mac.txt" "$(hex_of 'a\rb\rY')"

# A file dragged from another program over XDND and dropped on the changed text:
# the save question comes first (Return: save), then the dropped file opens.
keys ctrl+End
type_text 'Z'
main=$(xdotool search --onlyvisible --class velto | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$main")"
target_x=$((X + WIDTH / 2)) target_y=$((Y + HEIGHT / 2))
"$VELTO_DRAG_SOURCE" "$work/dropped.txt" &
e2e_pids+=($!)
wait_window '^drag source$'
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 40)) $((Y + 40))
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((X + 40 + (target_x - X - 40) * step / 8)) $((Y + 40 + (target_y - Y - 40) * step / 8))
    sleep 0.1
done
sleep 0.3
xdotool mouseup 1
wait_window '^Velto$'
shot drop-save-question
keys Return
wait_bytes "$work/mac.txt" "$(hex_of 'a\rb\rYZ')"
wait_window 'dropped.txt'

# The recent files, newest first: dropped, mac, memo-jis, memo. A missing one is
# left out of the list when chosen, and the menu closes up behind it.
rm "$work/memo.txt"
keys alt+f 4
sleep 0.5
keys alt+f
sleep 0.5
shot recent-files-after-removal
keys Escape
wait_window 'dropped.txt'

keys alt+F4
wait_exit
