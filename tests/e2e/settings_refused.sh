#!/usr/bin/env bash
# Settings files the editor must not use, at the default place of a fresh home: a
# FIFO, a file of 200 MB and (as root) a folder made by another user with the file
# linked to the user's own ~/.bashrc. Each start shows its window at once, then one
# message box; the file stays as it was, and the user's own file is not written.
velto=$1
source "$(dirname "$0")/desktop.sh"
desktop_start

conf=$HOME/.config/Velto/Velto.conf
box='^Velto$'

# Starts the editor, waits for its window and the box over it, and prints the time
# the window took to come.
start_and_dismiss() {
    local started elapsed _
    started=$(date +%s%N)
    velto_start
    # The box takes the focus: the window is only looked for here.
    for _ in $(seq 1 400); do
        [ -n "$(titled ' - Velto$')" ] && break
        sleep 0.05
    done
    elapsed=$((($(date +%s%N) - started) / 1000000))
    echo "$e2e_name: $1: window after $elapsed ms"
    [ "$elapsed" -lt 20000 ] || fail "$1: the window took $elapsed ms"
    wait_window "$box"
    keys Return
    wait_window ' - Velto$'
    keys alt+f x
    wait_exit
}

mkdir -p -m 700 "$(dirname "$conf")"
mkfifo "$conf"
start_and_dismiss "a FIFO"
[ -p "$conf" ] || fail "the FIFO was replaced"

rm "$conf"
printf '[LastStatus]\nWordWrap=1\n' > "$conf"
truncate -s 200M "$conf"
start_and_dismiss "a file of 200 MB"
[ "$(stat -c %s "$conf")" = $((200 << 20)) ] || fail "the large file was changed"

if [ "$(id -u)" = 0 ]; then
    rm -r "$HOME/.config/Velto"
    printf '# mine\n' > "$HOME/.bashrc"
    mkdir "$HOME/.config/Velto"
    ln -s "$HOME/.bashrc" "$conf"
    chown -h 65533:65533 "$HOME/.config/Velto" "$conf"
    start_and_dismiss "another user's folder"
    [ "$(cat "$HOME/.bashrc")" = "# mine" ] || fail "the user's ~/.bashrc was written"
fi
