#!/usr/bin/env bash
# Japanese input through GTK's simple input method with the real executable, by
# keys: Ctrl+Shift+U, 3042 composes "u3042" over the text at the caret; a save from
# the menu meanwhile writes only what was committed; Space commits あ, which the next save
# writes as Shift_JIS.
# With VELTO_E2E_SHOTS set to a folder, the composition is photographed there.
source "$(dirname "$0")/desktop.sh"
velto=$1
desktop_start
desktop_japanese
export GTK_IM_MODULE=gtk-im-context-simple

work=$HOME/work
mkdir -p "$work"
printf 'x' > "$work/memo.txt"
shots=${VELTO_E2E_SHOTS:-}
shot() { [ -z "$shots" ] || screenshot "$shots/$1.png"; }

velto_start "$work/memo.txt"
wait_window 'memo.txt'

type_text 'b'
keys ctrl+shift+u 3 0 4 2
shot ime-composing
# Saved from the menu by the mouse while the input method still composes (it takes
# every key meanwhile, Ctrl+S too): the composition is not part of the text.
# xwininfo's absolute corner of the frame's own window: the menu bar's first title
# lies just inside it.
left=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
xdotool mousemove --sync $((left + 40)) $((top + 12)) click 1
sleep 0.5
shot ime-file-menu
# Down to the third item, Save.
keys Down Down Down Return
wait_bytes "$work/memo.txt" "$(hex_of 'bx')"

keys space
keys ctrl+s
wait_bytes "$work/memo.txt" "$(hex_of 'b\x82\xa0x')"
shot ime-committed

keys alt+F4
wait_exit
