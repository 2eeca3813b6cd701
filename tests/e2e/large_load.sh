#!/usr/bin/env bash
# A large file named on the command line: the window is there before the file is in,
# the load shows its progress with the file's name, and Cancel leaves the window with
# a new, empty document that the editor goes on with.
# VELTO_SHOT=FILE.png keeps a screenshot of the progress.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
desktop_start
desktop_japanese
cd "$HOME"

# 400 MiB of Shift_JIS, CR LF: several seconds of loading even on a fast machine.
large_sjis_file large.txt 400
velto_start large.txt
wait_window '読み込んでいます|^Velto$'
[ -n "$(titled ' - Velto$')" ] || fail "no main window under the progress"
[ -n "${VELTO_SHOT:-}" ] && screenshot "$VELTO_SHOT"
keys Escape
wait_window '^名称未指定[0-9]* - Velto$'
[ -z "$(titled 'large.txt')" ] || fail "the cancelled file names the window"
# The editor goes on: it closes as an unmodified document does, with no question.
keys alt+f x
wait_exit
