#!/usr/bin/env bash
# Characters that become the geta mark, told before they are lost, with the real
# executable: an EUC-JP file with a JIS X 0212 character shows its message after
# the load; ⅰ typed into it (an IBM extension, which EUC-JP cannot hold) makes
# Ctrl+S ask first: Return (No, the default) leaves the file byte for byte, Yes
# saves it with 〓. A UTF-8 file opens without a message. A cut EUC-JP file (its
# last character lacks its second byte) is told of on its load, saved as Network in
# the dialog with the geta mark and no NUL, and read back without a message.
# With VELTO_E2E_SHOTS set to a folder, the message boxes are photographed there.
velto=$1
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese

work=$HOME/work
mkdir -p "$work"
printf 'abc\n\x8f\xb0\xa1\xa4\xa2\n' > "$work/euc.txt" # abc / (JIS X 0212)あ, EUC-JP with LF
printf '日本語\n' > "$work/utf8.txt"
printf '\xa4\xa2\n\xa4\xa4\xcc' > "$work/cut.txt"
shots=${VELTO_E2E_SHOTS:-}
shot() { [ -z "$shots" ] || screenshot "$shots/$1.png"; }
box='^Velto$'

velto_start "$work/euc.txt"
wait_window "$box"
shot geta-load-message
keys Return
wait_window 'euc.txt'
wait_no_window "$box"

# ⅰ at the end, then Ctrl+S: the question; Return answers No.
keys ctrl+End
type_text 'ⅰ'
keys ctrl+s
wait_window "$box"
shot geta-save-question
keys Return
wait_window 'euc.txt'
sleep 0.5
wait_bytes "$work/euc.txt" "$(hex_of 'abc\n\x8f\xb0\xa1\xa4\xa2\n')"

# Again, Tab to Yes and Return: saved, the lost characters as 〓.
keys ctrl+s
wait_window "$box"
keys Tab Return
wait_bytes "$work/euc.txt" "$(hex_of 'abc\n\xa2\xae\xa4\xa2\n\xa2\xae')"

# A UTF-8 file opens as UTF-8, without a message.
keys ctrl+o
wait_window '^開く$'
keys ctrl+l
type_text "$work/utf8.txt"
keys Return
wait_window 'utf8.txt'
wait_no_window "$box"

# The cut file: its message on the load, then Save As with Network chosen (from the
# name field back to the radio buttons, Right from Unix, forward to the name field).
keys ctrl+o
wait_window '^開く$'
keys ctrl+l
type_text "$work/cut.txt"
keys Return
wait_window "$box"
shot geta-cut-file
keys Return
wait_window 'cut.txt'
wait_no_window "$box"
keys alt+f a
wait_window '^名前を付けて保存$'
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Right Tab Tab Tab Tab Tab ctrl+a
type_text 'cut-jis.txt'
keys Return
wait_bytes "$work/cut-jis.txt" "$(hex_of '\x1b$B$"\x1b(B\r\n\x1b$B$$".\x1b(B')"
wait_window 'cut-jis.txt'
keys ctrl+o
wait_window '^開く$'
keys ctrl+l
type_text "$work/cut-jis.txt"
keys Return
wait_window 'cut-jis.txt'
sleep 0.5
wait_no_window "$box"
keys alt+F4
wait_exit
