#!/usr/bin/env bash
# Help opens the Japanese page beside the executable in the user's browser, here a
# stub on PATH (and the desktop's handler of web pages) that records what it is
# given. With a browser that fails, neither help nor view-in-browser shows a
# message of the toolkit's.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
page=$(dirname "$velto")/velto.htm
desktop_start

[ -f "$page" ] || fail "no help page beside the executable"
grep -q '<html lang="ja">' "$page" || fail "the help page is not the Japanese one"

# The toolkit asks the desktop's handler of web pages or else xdg-open on PATH: both
# are the stub, which is not there until the browser "works".
stub=$HOME/bin
mkdir -p "$stub" "$HOME/.local/share/applications" "$HOME/.config"
# Only the stub may take a web page: the machine's own applications (an editor that
# takes text/plain, whose subtype text/html is) are left out of the desktop's data,
# which keeps what GTK and GIO need to run.
mkdir -p "$HOME/system-data"
for shared in mime glib-2.0 icons themes; do
    [ -e "/usr/share/$shared" ] && ln -s "/usr/share/$shared" "$HOME/system-data/$shared"
done
export XDG_DATA_DIRS=$HOME/system-data
printf '[Desktop Entry]\nType=Application\nName=stub\nExec=%s %%u\nMimeType=text/html;\n' "$stub/xdg-open" \
    > "$HOME/.local/share/applications/stub-browser.desktop"
printf '[Default Applications]\ntext/html=stub-browser.desktop\n' > "$HOME/.config/mimeapps.list"
install_browser() {
    printf '#!/bin/sh\necho "$1" >> "%s/opened"\n' "$HOME" > "$stub/xdg-open"
    chmod +x "$stub/xdg-open"
}

opened() {
    local _
    for _ in $(seq 1 50); do
        [ -s "$HOME/opened" ] && { sed 's|^file://||' "$HOME/opened"; rm -f "$HOME/opened"; return 0; }
        sleep 0.2
    done
    fail "nothing was handed to the browser"
}

cd "$HOME"
printf '<p>x</p>\r\n' > page.htm
# The editor finds no browser but the stub's place on its search path.
saved_path=$PATH
PATH=$stub:/usr/bin:/bin
velto_start page.htm
PATH=$saved_path
wait_window 'page.htm'

# No browser: no message, neither for help nor for the page.
keys alt+h h
wait_no_window 'エラー|Error'
keys alt+h b
wait_no_window 'エラー|Error'

# A browser that works gets the help page, and the page in the editor.
install_browser
wait_window 'page.htm'
keys alt+h h
[ "$(opened)" = "$page" ] || fail "help did not open $page"
keys alt+h b
[ "$(opened)" = "$HOME/page.htm" ] || fail "view in browser did not open the page"
