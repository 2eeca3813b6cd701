#!/usr/bin/env bash
# The Windows program as a user gets it, under wine on the caller's display
# (xvfb-run) in the prefix of windows-test.sh:
#   installer-test.sh BUILD    (after package.sh BUILD)
# The executables carry their resources, no symbols and only the system's DLLs;
# the zip holds the program's folder; the installer, run silently, puts that folder
# into the user's programs folder with a Start menu entry, an "Open with" offer and
# an entry in the apps list; the installed velto.exe opens a Japanese file in its
# window; the silent uninstaller removes everything it installed, and the settings
# only when asked.
set -euo pipefail
# A check on a program's long output reads all of it (grep without -q): grep -q stops
# at the first match, and the program, cut off, fails the pipeline.
: "${WINEPREFIX:?WINEPREFIX is not set}"
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
package=$build/package
source "$root/tests/e2e/desktop.sh"
e2e_name=installer
wine_run() { VELTO_WINE_TIMEOUT=${timeout:-60} "$here/wine-run.sh" "$@"; }
reg_has() { wine_run reg query "$@" >/dev/null 2>&1; }
step() { echo "== installer: $* ($(date -u +%T))"; }

step "resources, symbols and DLLs"
system_dlls='^(ADVAPI32|COMCTL32|COMDLG32|GDI32|IMM32|KERNEL32|MSIMG32|MSVCRT|OLE32|OLEACC|OLEAUT32|RPCRT4|SHELL32|SHLWAPI|USER32|USP10|UXTHEME|VERSION|WINMM|WINSPOOL\.DRV|WS2_32|WSOCK32|GDIPLUS|DWMAPI|SHCORE|UUID)(\.DLL)?$'
for exe in "$package/Velto/velto.exe" "$package/Velto/velto-conv.exe"; do
    name=$(basename "$exe")
    dump=$(x86_64-w64-mingw32-objdump -p "$exe")
    dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$dump" | tr a-z A-Z | sort -u)
    others=$(grep -Ev "$system_dlls" <<<"$dlls" || true)
    [ -z "$others" ] || fail "$name needs DLLs that are not the system's: $others"
    grep -q 'The .rsrc Resource Directory section' <<<"$dump" || fail "$name has no resources"
    # Icon, group icon, version and manifest: the resource types 3, 14, 16 and 24.
    for type in 3 14 16 24; do
        grep -Eq "^[0-9a-f]+   Entry: ID: 0x0*$(printf '%x' $type)," <<<"$dump" ||
            fail "$name has no resource of type $type"
    done
    x86_64-w64-mingw32-objdump -h "$exe" | grep '\.debug' >/dev/null && fail "$name is not stripped"
    strings -el "$exe" | grep '^Orvik$' >/dev/null || fail "$name's version information has no company"
    echo "$name: $(stat -c %s "$exe") bytes; DLLs: $(echo $dlls)"
done
strings "$package/Velto/velto.exe" | grep 'PerMonitorV2' >/dev/null || fail "velto.exe's manifest is not per-monitor aware"
# Explorer shows the first group icon: the program's, before wx's own.
x86_64-w64-mingw32-objdump -p "$package/Velto/velto.exe" | grep -EA2 '^[0-9a-f]+   Entry: ID: 0x0*e,' |
    grep 'name: .*: AAA_VELTO,' >/dev/null || fail "velto.exe's first icon is not the program's"

step "zip"
zip=$(ls "$package"/Velto-*-windows-x64.zip)
listing=$(python3 -m zipfile -l "$zip")
echo "$listing"
for name in Velto/velto.exe Velto/velto-conv.exe Velto/velto.htm Velto/ja/wxstd-3.2.mo Velto/LICENSE \
    'Velto/はじめにお読みください.txt'; do
    grep -q "^$name " <<<"$listing" || fail "the zip has no $name"
done
# Explorer reads a name as UTF-8 only when its entry says so.
python3 -c 'import sys, zipfile
sys.exit(any(not i.filename.isascii() and not i.flag_bits & 0x800 for i in zipfile.ZipFile(sys.argv[1]).infolist()))' \
    "$zip" || fail "a Japanese name in the zip is not marked as UTF-8"
grep -q 'wxWindows Library Licence' "$package/Velto/LICENSE" || fail "LICENSE has no wxWidgets notice"

desktop_start
desktop_japanese
wineserver -p
trap 'timeout 30 wineserver -k >/dev/null 2>&1 || true; e2e_cleanup' EXIT
timeout=120 wine_run wineboot >/dev/null 2>&1 </dev/null || true

local_appdata=$(wine_run cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
appdata=$(wine_run cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
install_dir=$(wine_run winepath -u "$local_appdata\\Programs\\Velto" 2>/dev/null)
start_menu=$(wine_run winepath -u "$appdata\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velto'
application_key='HKCU\Software\Classes\Applications\velto.exe'
settings_key='HKCU\Software\Orvik\Velto'
# What an earlier run may have left goes first. The user has chosen a default
# program for .txt: it must stay.
rm -rf "$install_dir" "$start_menu/Velto.lnk"
for key in 'HKCU\Software\Orvik' "$uninstall_key" "$application_key" 'HKCU\Software\Classes\.txt'; do
    wine_run reg delete "$key" /f >/dev/null 2>&1 || true
done
wine_run reg add 'HKCU\Software\Classes\.txt' /ve /d txtfile /f >/dev/null
txt_default() { wine_run reg query 'HKCU\Software\Classes\.txt' /ve 2>/dev/null | tr -d '\r' | grep -c 'txtfile$'; }

install() {
    step "install silently"
    timeout=180 wine_run "$(ls "$package"/Velto-*-setup.exe)" /S
    local expected installed
    expected=$( (cd "$package/Velto" && find . -type f; echo ./uninstall.exe) | sort)
    installed=$( (cd "$install_dir" && find . -type f) | sort)
    [ "$installed" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$installed"))"
    [ -f "$start_menu/Velto.lnk" ] || fail "no Start menu entry in $start_menu"
    wine_run reg query "$uninstall_key" | grep -q 'DisplayName.*Velto' || fail "no entry in the apps list"
    wine_run reg query "$uninstall_key" /v UninstallString | grep -qi 'uninstall.exe' || fail "no UninstallString"
    wine_run reg query "$application_key\\shell\\open\\command" /ve | grep -qi 'velto.exe.*%1' ||
        fail "no open command for Open with"
    for ext in .txt .log .htm; do
        reg_has "HKCU\\Software\\Classes\\$ext\\OpenWithList\\velto.exe" || fail "velto.exe is not offered for $ext"
    done
    [ "$(txt_default)" = 1 ] || fail "the default program of .txt changed"
}

uninstall() {
    step "uninstall silently $*"
    # The uninstaller runs from a copy of itself, which removes the folder after the
    # original has ended.
    wine_run "$install_dir/uninstall.exe" /S "$@"
    # The copy goes on after the original has ended, and removes the folder before the
    # Start menu entry and the registry's keys: what it leaves is asked until it is
    # done or a bound has passed.
    local _ left
    for _ in $(seq 1 60); do
        left=$(left_after_uninstalling)
        [ -z "$left" ] && break
        sleep 0.5
    done
    [ -z "$left" ] || fail "$left"
    [ "$(txt_default)" = 1 ] || fail "the default program of .txt went with the uninstaller"
}

# The first thing the uninstaller left, or nothing.
left_after_uninstalling() {
    if [ -e "$install_dir" ]; then
        echo "left after uninstalling: $(find "$install_dir")"
    elif [ -e "$start_menu/Velto.lnk" ]; then
        echo "the Start menu entry is left"
    elif reg_has "$uninstall_key"; then
        echo "the apps list's entry is left"
    elif reg_has "$application_key"; then
        echo "the Open with registration is left"
    elif reg_has 'HKCU\Software\Classes\.txt\OpenWithList\velto.exe'; then
        echo "the .txt offer is left"
    fi
}

install
step "the installed velto.exe on a Japanese file"
work=$HOME/work
mkdir -p "$work"
cd "$work"
printf '\x83\x81\x83\x82\r\n' > 'メモ.txt' # メモ in Shift_JIS
timeout=120 wine_run "$install_dir/velto.exe" 'メモ.txt' &
velto_pid=$!
e2e_pids+=("$velto_pid")
wait_window 'メモ\.txt'
echo "window: $(wmctrl -l | grep 'メモ' | cut -d' ' -f5-)"
keys alt+F4
wait_exit
reg_has "$settings_key\\LastStatus" || fail "velto.exe wrote no settings under $settings_key"

# Silent and not asked: the settings stay. Asked: they go, with the vendor's key.
uninstall
reg_has "$settings_key" || fail "the settings went without being asked"
install
uninstall /REMOVESETTINGS
# The settings go last of all.
for _ in $(seq 1 60); do
    reg_has 'HKCU\Software\Orvik' || break
    sleep 0.5
done
! reg_has "$settings_key" || fail "the settings are left after /REMOVESETTINGS"
! reg_has 'HKCU\Software\Orvik' || fail "the empty vendor key is left"
echo "installer: passed"
