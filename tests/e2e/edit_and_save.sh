#!/usr/bin/env bash
# The real executable on a Japanese desktop: started with an EUC-JP file, ASCII and
# Japanese typed, F5 (the date stamp) and Ctrl+S, and the saved bytes compared with
# what the edit must give. The stamp's style has a weekday, which reads the same as
# in the C locale whatever the desktop's language.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
desktop_start
desktop_japanese

settings='[LastStatus]\nTimeStyle=%%Y %%a\n'
mkdir -p "$HOME/.config/Velto"
printf "$settings" > "$HOME/.config/Velto/Velto.conf"

file=$HOME/memo.txt
printf '\xa4\xa2\xa4\xa4\nabc\n' > "$file"     # あい / abc, EUC-JP with LF
cd "$HOME"
velto_start "$file"
wait_window 'memo.txt'

keys ctrl+End
# Japanese typed as Unicode; the euro sign has no EUC-JP code: the save asks first
# (Tab to Yes) and writes the geta mark.
type_text 'XY日本ｱ€'
keys F5 Return ctrl+s
wait_window '^Velto$'
keys Tab Return

stamp=$(LC_ALL=C date '+%Y %a')
wait_bytes "$file" "$(hex_of "\xa4\xa2\xa4\xa4\nabc\nXY\xc6\xfc\xcb\xdc\x8e\xb1\xa2\xae$stamp\n")"
