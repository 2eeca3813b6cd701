#!/usr/bin/env bash
# The file on disk with the real executable, by keys: an open refused for its size
# leaves the edited text as it was (no save question, the same file; the title
# marks the edit with *); a line that
# another process appends makes Ctrl+S ask, and No (the default) leaves the file with
# that line; a file its user may not write (mode 444, another user's when run as
# root) is refused with the title saying so, and stays as it was.
velto=$(realpath "$1")
source "$(dirname "$0")/desktop.sh"
desktop_start
desktop_japanese
cd "$HOME"

printf 'mine\r\n' > shared.txt
mkdir -p .config/Velto
printf '[LastStatus]\nLimitText=1048576\n' > .config/Velto/Velto.conf
head -c 2097152 /dev/zero | tr '\0' 'x' > big.txt   # twice the limit
velto_start shared.txt
wait_window '^\*?shared.txt - Velto$'
keys ctrl+End
type_text 'more'
keys ctrl+o
wait_window '^開く$'
keys ctrl+l
type_text "$HOME/big.txt"
keys Return
wait_window '^Velto$'   # the size is refused, and no save question came before it
keys Return
wait_window '^\*?shared.txt - Velto$'
type_text 'X'
keys ctrl+s
wait_bytes shared.txt "$(hex_of 'mine\r\nmoreX')"

printf 'theirs\r\n' >> shared.txt
type_text 'Y'
keys ctrl+s
wait_window '^Velto$'
keys Return             # No: nothing is written
wait_window '^\*?shared.txt - Velto$'
sleep 0.5
wait_bytes shared.txt "$(hex_of 'mine\r\nmoreXtheirs\r\n')"
kill "$velto_pid"
wait "$velto_pid" 2>/dev/null || true

# Mode 444. Root may write anything: the file is then nobody's, and nobody edits it.
as_user=()
printf 'keep\r\n' > ro.txt
if [ "$(id -u)" = 0 ]; then
    other_home=$(mktemp -d)
    chmod 755 "$HOME"
    chown nobody: ro.txt "$other_home"
    xauth -q -f "$other_home/.Xauthority" add "$DISPLAY" . "$(xauth list "$DISPLAY" | awk '{print $3; exit}')" 2>/dev/null
    chown nobody: "$other_home/.Xauthority"
    mkdir -m 700 "$other_home/run"
    chown nobody: "$other_home/run"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups
        env HOME="$other_home" XAUTHORITY="$other_home/.Xauthority" XDG_RUNTIME_DIR="$other_home/run")
fi
chmod 444 ro.txt
before=$(hex_of "$(cat ro.txt)")
"${as_user[@]}" "$velto" "$HOME/ro.txt" &
velto_pid=$!
e2e_pids+=("$velto_pid")
wait_window '^\*?ro.txt \[読み取り専用\] - Velto$'
type_text 'Z'
keys ctrl+s
wait_window '^Velto$'
keys Return
wait_bytes ro.txt "$(hex_of 'keep\r\n')"
[ -n "$(titled '^\*?ro.txt \[読み取り専用\] - Velto$')" ] || fail "the title no longer says read-only"
echo "$e2e_name: the files on disk were respected"
kill "$velto_pid"
[ -z "${other_home:-}" ] || rm -rf "$other_home"
