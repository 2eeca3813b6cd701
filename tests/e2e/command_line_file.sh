#!/usr/bin/env bash
# Files named on the command line: a missing one is the new document's name and the
# first Ctrl+S creates it; a wave dash typed through GTK's simple input method
# (U+301C) is saved as code page 932's 81 60, and 😀, which the format cannot hold,
# as the geta mark once the save's question is answered Yes. A name in
# Shift_JIS bytes, which is no UTF-8, opens that very file.
velto=$(realpath "$1")
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese
export GTK_IM_MODULE=gtk-im-context-simple
cd "$HOME"

velto_start newfile.txt
wait_window '^newfile.txt - Velto$'
type_text 'abc'
keys ctrl+s
wait_bytes newfile.txt "$(hex_of 'abc')"
keys ctrl+shift+u 3 0 1 c space
keys ctrl+shift+u 1 f 6 0 0 space
# VELTO_SHOTS names a folder for a picture of the two characters typed.
[ -z "${VELTO_SHOTS:-}" ] || screenshot "$VELTO_SHOTS/typed-outside-cp932.png"
keys ctrl+s
wait_window '^Velto$'
keys Tab Return
wait_bytes newfile.txt "$(hex_of 'abc\x81\x60\x81\xac')"
keys alt+F4
wait_exit

sjis=$(printf '\x82\xa0.txt')   # あ.txt in Shift_JIS
printf 'sjis\r\n' > "$sjis"
velto_start "$sjis"
wait_window '\.txt - Velto$'
type_text 'z'
keys ctrl+s
wait_bytes "$sjis" "$(hex_of 'zsjis\r\n')"
echo "$e2e_name: the named files were created and written"
keys alt+F4
wait_exit
