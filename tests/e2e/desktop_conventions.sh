#!/usr/bin/env bash
# What a user of a GTK editor expects, by keys on a Japanese desktop: the title marks
# an edit; Ctrl+Shift+S saves as, here in the Unix format chosen in the dialog;
# Ctrl+N starts a new document; F1 opens the help page in the browser (a stub that
# records what it is given); Ctrl+Q ends the program, and the next start restores
# the window's size. With VELTO_SHOTS_DIR set, the screens are kept there as PNG.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
page=$(dirname "$velto")/velto.htm
desktop_start
desktop_japanese
shots=${VELTO_SHOTS_DIR:-}
shot() { [ -z "$shots" ] || screenshot "$shots/$1.png"; }

# The toolkit asks the desktop's handler of web pages or else xdg-open on PATH: both
# are the stub.
stub=$HOME/bin
mkdir -p "$stub" "$HOME/.local/share/applications" "$HOME/.config"
printf '[Desktop Entry]\nType=Application\nName=stub\nExec=%s %%u\nMimeType=text/html;\n' "$stub/xdg-open" \
    > "$HOME/.local/share/applications/stub-browser.desktop"
printf '[Default Applications]\ntext/html=stub-browser.desktop\n' > "$HOME/.config/mimeapps.list"
printf '#!/bin/sh\necho "$1" >> "%s/opened"\n' "$HOME" > "$stub/xdg-open"
chmod +x "$stub/xdg-open"
start() {
    local saved_path=$PATH
    PATH=$stub:/usr/bin:/bin
    velto_start "$@"
    PATH=$saved_path
}
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }

cd "$HOME"
printf 'abc\r\n' > memo.txt
start memo.txt
wait_window '^memo\.txt - Velto$'

# An edit marks the title.
keys ctrl+End
type_text 'x'
wait_window '^\*memo\.txt - Velto$'
shot title-after-edit

# Save as: from the name field back to the format buttons (Windows has the focus),
# Unix, forward to the name field, a new name.
keys ctrl+shift+s
wait_window '^名前を付けて保存$'
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab Right Tab Tab Tab Tab Tab ctrl+a
type_text 'memo-unix.txt'
keys Return
wait_window '^memo-unix\.txt - Velto$'
wait_bytes memo-unix.txt "$(hex_of 'abc\nx')"

# A new document, without a question: the saved one is unchanged.
keys ctrl+n
wait_window '^[^*]+ - Velto$'
[ -z "$(titled 'memo')" ] || fail "Ctrl+N left the document: $(wmctrl -l)"
wait_no_window '^Velto$'

# Help.
keys F1
for _ in $(seq 1 50); do
    [ -s "$HOME/opened" ] && break
    sleep 0.2
done
[ "$(sed 's|^file://||' "$HOME/opened" 2>/dev/null)" = "$page" ] || fail "F1 did not open $page"

# A size of the user's own, then Ctrl+Q; the next start has it again.
wmctrl -i -r "$window" -e 0,40,50,700,480
for _ in $(seq 1 25); do
    [ "$(size_of "$window")" = 700x480 ] && break
    sleep 0.2
done
before=$(size_of "$window")
[ "$before" = 700x480 ] || fail "the window manager did not resize the window: $before"
keys ctrl+q
wait_exit
grep -q '^WindowWidth=' "$HOME/.config/Velto/Velto.conf" || fail "no window size among the settings"
start memo-unix.txt
wait_window '^memo-unix\.txt - Velto$'
after=$(size_of "$window")
shot window-after-restart
[ "$after" = "$before" ] || fail "the window came back at $after, not $before"
keys ctrl+q
wait_exit
