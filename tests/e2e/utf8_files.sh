#!/usr/bin/env bash
# UTF-8 files with the real executable, by keys: a file with kanji, 𠮷 and 😀 opened,
# edited and saved gives its own bytes plus the edit; saved as Windows it asks first,
# then writes iconv's CP932 bytes with 〓 for what CP932 lacks. A Shift_JIS file of
# half-width kana alone, opened with Windows chosen in the Open dialog, is saved
# unchanged. 😀 composed through GTK's simple input method into a UTF-8 document is
# saved as F0 9F 98 80.
# With VELTO_E2E_SHOTS set to a folder, the dialogs are photographed there.
source "$(dirname "$0")/desktop.sh"
velto=$1
desktop_start
desktop_japanese
export GTK_IM_MODULE=gtk-im-context-simple

work=$HOME/work
mkdir -p "$work"
printf '漢字𠮷😀\n' > "$work/u.txt"
printf '\xb1\xb2\xb3\xb4\xb5\r\n' > "$work/kana.txt" # ｱｲｳｴｵ, Shift_JIS with CR LF
printf '\xc3\xa9\n' > "$work/e.txt" # é
shots=${VELTO_E2E_SHOTS:-}
shot() { [ -z "$shots" ] || screenshot "$shots/$1.png"; }
box='^Velto$'

velto_start "$work/u.txt"
wait_window 'u.txt'
wait_no_window "$box"
keys ctrl+End
type_text 'x'
keys ctrl+s
wait_bytes "$work/u.txt" "$(hex_of '漢字𠮷😀\nx')"

# Save As Windows: from the name field back to the format buttons, where the
# document's UTF-8 is chosen; three steps left (past the Mac button, which the box
# keeps off) reach Windows. Then to the name, and the question: Tab to Yes.
keys alt+f a
wait_window '^名前を付けて保存$'
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Left Left Left
shot utf8-save-as-windows
keys Tab Tab Tab Tab Tab ctrl+a
type_text 'win.txt'
keys Return
wait_window "$box"
shot utf8-save-question
keys Tab Return
expected=$(printf '漢字〓〓\r\nx' | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')
wait_bytes "$work/win.txt" "$expected"
wait_window 'win.txt'

# The Open dialog: from its first control to the format buttons, where 「自動判別」
# is chosen, one step right to Windows; then the name.
keys ctrl+o
wait_window '^開く$'
keys Tab Right
shot utf8-open-as-windows
keys ctrl+l
type_text "$work/kana.txt"
keys Return
wait_window 'kana.txt'
wait_no_window "$box"
keys ctrl+s
sleep 0.5
wait_bytes "$work/kana.txt" "$(hex_of '\xb1\xb2\xb3\xb4\xb5\r\n')"

# 😀 composed in a UTF-8 document: Ctrl+Shift+U, 1f600, Space.
keys ctrl+o
wait_window '^開く$'
keys ctrl+l
type_text "$work/e.txt"
keys Return
wait_window 'e.txt'
keys ctrl+End ctrl+shift+u 1 f 6 0 0 space ctrl+s
wait_bytes "$work/e.txt" "$(hex_of '\xc3\xa9\n\xf0\x9f\x98\x80')"

keys alt+F4
wait_exit
