#!/usr/bin/env bash
# Settings as a new user meets them: a fresh home, no --settings. The first start
# shows no message box and writes its file at ~/.config/Velto/Velto.conf; word wrap,
# the date format and the font, changed by keys through the menus, are in the file
# at once and still there at the next start, where the date stamp has the chosen
# format; a start that changes nothing writes nothing.
velto=$1
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese

conf=$HOME/.config/Velto/Velto.conf
# The program's own boxes are titled "Velto", the toolkit's "Velto エラー".
box='^Velto( |$)'

value() { sed -n "s/^$1=//p" "$conf" 2>/dev/null; }
wait_value() {
    local key=$1 wanted=$2 _
    for _ in $(seq 1 50); do
        [ "$(value "$key")" = "$wanted" ] && return 0
        sleep 0.2
    done
    fail "$key is '$(value "$key")' in $conf, not '$wanted'"
}

velto_start
wait_window ' - Velto$'
wait_no_window "$box"
[ -f "$conf" ] || fail "the first start wrote no settings file at $conf"
[ "$(stat -c %a "$(dirname "$conf")")" = 700 ] || fail "the settings folder is not the user's alone"
[ "$(value FontSize)" = -16 ] || fail "the first start stored FontSize '$(value FontSize)'"
[ "$(value FontStyle)" = 0 ] || fail "the first start stored FontStyle '$(value FontStyle)'"

keys alt+o w                      # 書式 > 右端で折り返す
wait_value WordWrap 1
keys alt+o d 3                    # 書式 > 日時のフォーマット > "年/月/日"
wait_value TimeStyle '%Y/%m/%d'
keys alt+o f                      # 書式 > フォント...
wait_window '^フォント$'
# The labels' mnemonics lead nowhere on GTK: Tab reaches the style list, whose next
# entry is 斜体 (italic); Return is OK.
keys Tab Tab Down Return
wait_window ' - Velto$'
wait_value FontStyle 1
wait_no_window "$box"
keys alt+f x                      # ファイル > アプリケーションの終了
wait_exit

# The next start: every value still there, and the stored date format in use.
memo=$HOME/memo.txt
: > "$memo"
velto_start "$memo"
wait_window 'memo.txt'
wait_no_window "$box"
[ "$(value WordWrap)" = 1 ] || fail "WordWrap did not survive the restart"
[ "$(value TimeStyle)" = '%Y/%m/%d' ] || fail "TimeStyle did not survive the restart"
[ "$(value FontStyle)" = 1 ] || fail "FontStyle did not survive the restart"
keys F5 ctrl+s
wait_bytes "$memo" "$(hex_of "$(date +%Y/%m/%d)")"
keys alt+f x
wait_exit

# A start that changes nothing (the same file again, already the latest of the
# recent files) writes nothing, neither at start-up nor on the way out.
cp -p "$conf" "$HOME/before.conf"
inode=$(stat -c %i "$conf")
velto_start "$memo"
wait_window 'memo.txt'
wait_no_window "$box"
cmp -s "$conf" "$HOME/before.conf" || fail "a start that changed nothing rewrote the settings"
keys alt+f x
wait_exit
cmp -s "$conf" "$HOME/before.conf" || fail "closing rewrote the settings"
[ "$(stat -c %i "$conf")" = "$inode" ] || fail "the settings file was replaced by a start that changed nothing"
echo "$e2e_name: settings persist at $conf (WordWrap=1, TimeStyle=%Y/%m/%d, FontStyle=1)"
