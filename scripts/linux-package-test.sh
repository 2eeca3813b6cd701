#!/usr/bin/env bash
# The Debian package as a user meets it: made by scripts/make-deb.sh, installed
# with apt-get, its files checked against what a desktop needs, its desktop entry
# and metadata validated, the program started through the entry on a display with
# a window manager (and its help command opening the installed page), its manual
# page read, and then removed and purged with nothing left. Needs root (or sudo)
# and a system without velto installed; run under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
step() { echo "== package: $* ($(date -u +%T))"; }
fail() { echo "package: $*" >&2; exit 1; }

installed() { dpkg-query -W -f='${Status}' velto 2>/dev/null | grep -q 'ok installed\|config-files'; }
! installed || fail "velto is installed already: remove it first"

step "make"
deb=$("$root/scripts/make-deb.sh")
version=$(dpkg-deb -f "$deb" Version)

step "install $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
purge() { DEBIAN_FRONTEND=noninteractive $sudo dpkg --purge velto >/dev/null 2>&1 || true; }
trap purge EXIT

step "files"
expected=$(sort <<'LIST'
/usr/bin/velto
/usr/bin/velto-conv
/usr/share/applications/velto.desktop
/usr/share/doc/velto/LICENSE
/usr/share/doc/velto/changelog.Debian.gz
/usr/share/doc/velto/copyright
/usr/share/icons/hicolor/128x128/apps/velto.png
/usr/share/icons/hicolor/16x16/apps/velto.png
/usr/share/icons/hicolor/256x256/apps/velto.png
/usr/share/icons/hicolor/32x32/apps/velto.png
/usr/share/icons/hicolor/48x48/apps/velto.png
/usr/share/icons/hicolor/64x64/apps/velto.png
/usr/share/icons/hicolor/scalable/apps/velto.svg
/usr/share/man/ja/man1/velto-conv.1.gz
/usr/share/man/ja/man1/velto.1.gz
/usr/share/man/man1/velto-conv.1.gz
/usr/share/man/man1/velto.1.gz
/usr/share/metainfo/org.example.velto.metainfo.xml
/usr/share/velto/velto.htm
LIST
)
listed=$(dpkg -L velto)
files=$(while read -r path; do [ -f "$path" ] && echo "$path"; done <<<"$listed" | sort)
[ "$files" = "$expected" ] || fail "the package's files differ from the list: $(diff <(echo "$expected") <(echo "$files"))"
for size in 16 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "/usr/share/icons/hicolor/${size}x${size}/apps/velto.png")" = "${size}x${size}" ] ||
        fail "the ${size} px icon has another size"
done
dpkg-deb -f "$deb" Depends | grep -q 'wx3.2-i18n' || fail "no dependency on wx's Japanese texts"
dpkg-deb -f "$deb" Depends | grep -q 'libwxgtk3.2' || fail "the libraries' dependencies were not computed"

step "validate"
desktop-file-validate /usr/share/applications/velto.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.example.velto.metainfo.xml >/dev/null ||
    appstreamcli validate --no-net /usr/share/metainfo/org.example.velto.metainfo.xml
[ "$(velto --version)" = "velto ${version%-*}" ] || fail "velto --version says '$(velto --version)'"
[ "$(velto-conv --version)" = "velto-conv ${version%-*}" ] || fail "velto-conv --version says '$(velto-conv --version)'"

step "manual pages"
page=$(MANWIDTH=80 man -P cat velto-conv 2>/dev/null | col -b)
grep -q '^NAME' <<<"$page" && grep -q -- '--in-place' <<<"$page" && grep -q '^EXIT STATUS' <<<"$page" ||
    fail "man velto-conv: $page"
page=$(LANG=C.UTF-8 MANWIDTH=80 man -L ja -P cat velto 2>/dev/null | col -b)
grep -q '名前' <<<"$page" || fail "man -L ja velto: $page"

step "start through the desktop entry"
(
    source "$root/tests/e2e/desktop.sh"
    desktop_start
    cd "$HOME"
    # The browser: a stub that records what it is given, on PATH and as the
    # desktop's handler of web pages.
    mkdir -p bin .local/share/applications .config
    printf '#!/bin/sh\necho "$1" >> "%s/opened"\n' "$HOME" > bin/xdg-open
    chmod +x bin/xdg-open
    printf '[Desktop Entry]\nType=Application\nName=stub\nExec=%s %%u\nMimeType=text/html;\n' "$HOME/bin/xdg-open" \
        > .local/share/applications/stub-browser.desktop
    printf '[Default Applications]\ntext/html=stub-browser.desktop\n' > .config/mimeapps.list
    printf '\x83\x81\x83\x82\r\n' > 'メモ.txt' # メモ in Shift_JIS
    PATH=$HOME/bin:$PATH gio launch /usr/share/applications/velto.desktop "$HOME/メモ.txt" 2>/dev/null
    wait_window 'メモ\.txt'
    pid=$(xdotool getwindowpid "$window")
    [ "$(readlink "/proc/$pid/exe")" = /usr/bin/velto ] || fail "the window is not the installed velto's"
    e2e_pids+=("$pid")
    echo "window: $(wmctrl -l | grep 'メモ' | cut -d' ' -f5-)"
    # The help command finds the installed page.
    keys alt+h h
    for _ in $(seq 1 50); do
        [ -s opened ] && break
        sleep 0.2
    done
    [ "$(sed 's|^file://||' opened 2>/dev/null)" = /usr/share/velto/velto.htm ] ||
        fail "help opened '$(cat opened 2>/dev/null)', not the installed page"
)

step "remove and purge"
$sudo dpkg --remove velto >/dev/null
! command -v velto >/dev/null || fail "velto is still on PATH after removal"
# Without configuration files the removal may have purged it already.
$sudo dpkg --purge velto >/dev/null 2>&1
trap - EXIT
! installed || fail "dpkg still knows velto: $(dpkg-query -W -f='${Status}' velto)"
left=$(while read -r path; do [ -e "$path" ] && [ ! -d "$path" ] && echo "$path"; done <<<"$listed" || true)
[ -z "$left" ] || fail "files left after purge: $left"
for dir in /usr/share/velto /usr/share/doc/velto; do
    [ ! -e "$dir" ] || fail "$dir is left after purge"
done
echo "package: passed"
