#!/usr/bin/env bash
# On a Japanese desktop the toolkit's own dialogs speak Japanese: the file dialog's
# buttons, and the save question's buttons with their mnemonics. Alt+N answers
# 「いいえ(N)」: the editor ends and the file keeps its bytes, which an English "No"
# without a mnemonic would not do. With VELTO_SHOTS set, both dialogs are saved there
# as pictures.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
desktop_start
desktop_japanese

shot() { [ -z "${VELTO_SHOTS:-}" ] || screenshot "$VELTO_SHOTS/$1"; }

# Waits until a window other than the main one has the focus (dialogs of the toolkit
# may have no title to look for).
wait_dialog() {
    local _ active
    for _ in $(seq 1 50); do
        active=$(xdotool getactivewindow 2>/dev/null || true)
        [ -n "$active" ] && [ "$active" != "$window" ] && { sleep 0.5; return 0; }
        sleep 0.2
    done
    fail "no dialog took the focus"
}

file=$HOME/memo.txt
printf 'abc\r\n' > "$file"
cd "$HOME"
velto_start "$file"
wait_window 'memo.txt'
main=$window

keys ctrl+o
wait_dialog
shot desktop-file-dialog-ja.png
keys Escape
wait_window 'memo.txt'

type_text 'x'
keys alt+f x
wait_window '^Velto$'
shot desktop-save-question-ja.png
keys alt+n
wait_exit
wait_bytes "$file" "$(hex_of 'abc\r\n')"
[ -n "$main" ]
