#!/usr/bin/env bash
# The find dialog keeps the keyboard: Return pressed twice goes on to the second hit
# and types nothing into the text, the message at the end gives the keys back to
# the dialog; Ctrl+H turns it into the replace dialog; Escape
# closes it and the text has the keyboard again, over the selected hit. Replace all
# is then undone by one Ctrl+Z, and the save writes the bytes from before it.
velto=$1
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese

file=$HOME/find.txt
printf 'one two one two one\r\n' > "$file"
velto_start "$file"
wait_window 'find.txt'
keys ctrl+f
wait_window '^検索$'
type_text 'one'
# GTK takes a button's activation a quarter of a second to finish and ignores a
# second one meanwhile: a person's two presses are that far apart.
keys Return
sleep 0.4
keys Return
sleep 0.4
# A third finds no more: the message stands over the dialog, which has the keys again
# once Return closes it.
find_dialog=$window
keys Return
wait_window '^Velto$'
keys Return
sleep 0.5
[ "$(xdotool getactivewindow)" = "$find_dialog" ] || fail "the dialog did not get the keys back after the message"
# Ctrl+H while find is open: the same dialog, now replace.
keys ctrl+h
wait_window '^置換$'
keys Escape
wait_window 'find.txt'
type_text 'X'   # over the second hit, which is selected
keys ctrl+s
wait_bytes "$file" "$(hex_of 'one two one two X\r\n')"

keys ctrl+Home ctrl+h
wait_window '^置換$'
type_text 'two'
keys Tab
type_text '2'
keys alt+a
sleep 0.3
keys Escape
wait_window 'find.txt'
keys ctrl+s
wait_bytes "$file" "$(hex_of 'one 2 one 2 X\r\n')"
keys ctrl+z ctrl+s
wait_bytes "$file" "$(hex_of 'one two one two X\r\n')"
echo "$e2e_name: the dialog kept its keys and replace all was undone"
keys alt+F4
wait_exit
