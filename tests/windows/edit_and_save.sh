#!/usr/bin/env bash
# velto.exe under wine on a Japanese desktop, driven by keys: a file of each format
# edited and saved (Windows, Unix and Network started by name, Mac through the Open
# dialog with the Mac format allowed in the registry), the saved bytes compared, and
# the settings found in the registry, not in a file. With VELTO_E2E_SHOTS set to a
# folder, the Japanese file and the Save As dialog are photographed there.
source "$(dirname "$0")/../e2e/desktop.sh"
velto=$1
wine_run=$(cd "$(dirname "$0")/../../scripts/windows" && pwd)/wine-run.sh
desktop_start
desktop_japanese
shots=${VELTO_E2E_SHOTS:-}

velto_start() {
    VELTO_WINE_TIMEOUT=120 "$wine_run" "$velto" "$@" &
    velto_pid=$!
    e2e_pids+=("$velto_pid")
}
wine_reg() { VELTO_WINE_TIMEOUT=60 "$wine_run" reg "$@" >/dev/null 2>&1; }
store='HKCU\Software\Orvik\Velto\LastStatus'

# A fresh store, with the Mac format allowed.
wine_reg delete 'HKCU\Software\Orvik' /f || true
wine_reg add "$store" /v UseMacSave /t REG_DWORD /d 1 /f || fail "cannot write the registry"

work=$HOME/work
mkdir -p "$work"
cd "$work"
printf '\x82\xa0\x82\xa2\r\nabc\r\n' > win.txt     # あい / abc in each format
printf '\xa4\xa2\xa4\xa4\nabc\n' > unix.txt
printf '\x1b$B$"$$\x1b(B\r\nabc\r\n' > jis.txt
printf '\x82\xa0\x82\xa2\rabc\r' > mac.txt

edit_and_save() {
    keys ctrl+End
    type_text 'XY'
    keys Return ctrl+s
}
close_editor() {
    keys alt+F4
    wait_exit
}

for name in win unix jis; do
    velto_start "$name.txt"
    wait_window "$name\\.txt"
    if [ "$name" = unix ] && [ -n "$shots" ]; then
        screenshot "$shots/windows-unix-file.png"
        keys alt+f a
        sleep 2
        screenshot "$shots/windows-save-as-dialog.png"
        keys Escape
        wait_window "$name\\.txt"
    fi
    edit_and_save
    case $name in
        win) wait_bytes win.txt "$(hex_of '\x82\xa0\x82\xa2\r\nabc\r\nXY\r\n')" ;;
        unix) wait_bytes unix.txt "$(hex_of '\xa4\xa2\xa4\xa4\nabc\nXY\n')" ;;
        jis) wait_bytes jis.txt "$(hex_of '\x1b$B$"$$\x1b(B\r\nabc\r\nXY\r\n')" ;;
    esac
    close_editor
done

# Mac: a file named at start-up never loads as Mac, so through the Open dialog,
# its name typed into the name field.
velto_start
wait_window 'Velto'
keys ctrl+o
sleep 2
type_text mac.txt
keys Return
wait_window 'mac\.txt'
edit_and_save
wait_bytes mac.txt "$(hex_of '\x82\xa0\x82\xa2\rabc\rXY\r')"
close_editor

# The settings went to the registry, and no file stands in for it.
VELTO_WINE_TIMEOUT=60 "$wine_run" reg query "$store" > "$HOME/store.txt" 2>/dev/null || fail "no settings in the registry"
grep -qi 'UseMacSave' "$HOME/store.txt" || fail "the registry has no settings: $(cat "$HOME/store.txt")"
[ "$(grep -c 'REG_' "$HOME/store.txt")" -gt 1 ] || fail "the editor wrote no settings to the registry: $(cat "$HOME/store.txt")"
[ ! -e "$HOME/.config/Velto" ] || fail "a settings file was made: $(ls "$HOME/.config/Velto")"
echo "edit_and_save: passed"
