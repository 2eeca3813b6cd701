#!/usr/bin/env bash
# A large file, loaded and then saved: once the load's progress has gone, keys reach
# the text; the save shows its progress with the file's name and writes the edit.
# (Cancelling a save is driven in-process, where no race with the save's end can
# decide the outcome.) VELTO_SHOT=FILE.png keeps a screenshot of the save's progress.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
desktop_start
desktop_japanese
cd "$HOME"

# 400 MiB of Shift_JIS, CR LF: a second or more of saving even on a fast machine.
large_sjis_file large.txt 400
cp large.txt before.txt
velto_start large.txt
# The load's own progress comes and goes first.
wait_window '^Velto$'
within "$e2e_wait_seconds" eval '[ -z "$(titled "^Velto$")" ]' || fail "the load did not end"
wait_window '^large.txt - Velto$'
keys ctrl+Home x
wait_window '^\*large.txt - Velto$'
keys ctrl+s
within "$e2e_wait_seconds" eval '[ -n "$(titled "^Velto$")" ]' || fail "the save showed no progress"
[ -n "${VELTO_SHOT:-}" ] && screenshot "$VELTO_SHOT"
wait_window '^large.txt - Velto$'
[ "$(head -c 1 large.txt)" = x ] || fail "the save did not write the edit"
cmp -s <(tail -c +2 large.txt) before.txt || fail "the save wrote other bytes"
[ -z "$(find . -maxdepth 1 -name '.velto-*')" ] || fail "the save left files behind: $(ls -A .)"
keys alt+f x
wait_exit
