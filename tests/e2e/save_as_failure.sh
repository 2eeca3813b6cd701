#!/usr/bin/env bash
# A Save As that writes nothing changes nothing, with the real executable, by keys:
# a Shift_JIS file with a character that EUC-JP cannot hold is saved as Unix under
# a new name, and the question about the lost character is answered No. Nothing is
# written, the window keeps the file's name, and Ctrl+S then writes the file in
# Shift_JIS as it was, not in EUC-JP.
source "$(dirname "$0")/desktop.sh"
velto=$1
desktop_start
desktop_japanese

work=$HOME/work
mkdir -p "$work"
printf '\x82\xa0\xfa\x40\r\n' > "$work/memo.txt"   # あ and ⅰ (an IBM extension), Shift_JIS

velto_start "$work/memo.txt"
wait_window 'memo.txt'
keys ctrl+End
type_text 'b'

# Save As: from the name field back to the radio buttons, Unix, forward round to
# the name field, a new name, Return.
keys alt+f a
wait_window '^名前を付けて保存$'
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Right
keys Tab Tab Tab Tab Tab ctrl+a
type_text 'memo-unix.txt'
keys Return
# The question about the lost character; No is its default.
wait_window '^Velto$'
keys Return
wait_window 'memo.txt - Velto'
sleep 1
[ ! -e "$work/memo-unix.txt" ] || fail "memo-unix.txt was written after No"
wait_bytes "$work/memo.txt" "$(hex_of '\x82\xa0\xfa\x40\r\n')"

keys ctrl+s
wait_bytes "$work/memo.txt" "$(hex_of '\x82\xa0\xfa\x40\r\nb')"

keys alt+F4
wait_exit
