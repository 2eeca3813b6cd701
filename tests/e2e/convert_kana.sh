#!/usr/bin/env bash
# A file with half-width katakana: select all, the kana conversion through the
# Search menu's mnemonic keys, save, and the bytes compared. VELTO_SHOTS names a
# folder for screenshots of the way.
velto=$1
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese

file=$HOME/kana.txt
# Aｶﾞﾅ ﾊﾟ / ｱｲ / あ in Shift_JIS: half-width kana alone would read as EUC-JP, the
# last line's あ makes it Shift_JIS.
printf 'A\xb6\xde\xc5 \xca\xdf\r\n\xb1\xb2\r\n\x82\xa0' > "$file"
velto_start "$file"
wait_window 'kana.txt'
keys ctrl+a alt+s x
[ -n "${VELTO_SHOTS:-}" ] && screenshot "$VELTO_SHOTS/convert-menu-ja.png"
keys k
[ -n "${VELTO_SHOTS:-}" ] && screenshot "$VELTO_SHOTS/convert-done-ja.png"
keys ctrl+s
# Aガナ パ / アイ / あ
wait_bytes "$file" "$(hex_of 'A\x83\x4b\x83\x69 \x83\x70\r\n\x83\x41\x83\x43\r\n\x82\xa0')"
echo "$e2e_name: saved bytes match"
