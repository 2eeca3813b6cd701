#!/usr/bin/env bash
# Run by hand, not by ctest: Japanese input through ibus and mozc with the real
# executable, on a desktop of its own. Types "nihongo", photographs the composition
# with mozc's candidates beside it, converts with Space, opens the candidate list,
# commits with Return, saves
# with Ctrl+S and checks the bytes of 日本語 in Shift_JIS.
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" tests/e2e/manual_ibus_mozc.sh build/app/velto [SHOTS]
#
# As an ordinary user: mozc_server exits when it runs as root. Needs Debian's ibus,
# ibus-gtk3, ibus-mozc and mozc-server. The photographs go to SHOTS (default: .).
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
shots=$(realpath "${2:-.}")
[ "$(id -u)" -ne 0 ] || fail "run as an ordinary user: mozc_server exits when run as root"
for program in ibus-daemon ibus dbus-daemon /usr/lib/mozc/mozc_server /usr/libexec/ibus-ui-gtk3; do
    command -v "$program" >/dev/null || fail "$program is missing (ibus, ibus-gtk3, ibus-mozc, mozc-server)"
done
desktop_start
desktop_japanese

# A session bus and an ibus of their own; ibus keeps its settings in memory.
export GSETTINGS_BACKEND=memory
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
e2e_pids+=("$(sed -n 2p <<<"$bus")")
export GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus
ibus-daemon --replace --xim --panel=/usr/libexec/ibus-ui-gtk3 >/dev/null 2>&1 &
e2e_pids+=($!)
for _ in $(seq 1 50); do
    ibus list-engine 2>/dev/null | grep -q mozc-jp && break
    sleep 0.2
done
# Its exit status says nothing; what it set is asked afterwards.
use_mozc() {
    ibus engine mozc-jp >/dev/null 2>&1 || true
    [ "$(ibus engine 2>/dev/null)" = mozc-jp ] || fail "ibus did not take the mozc engine"
}
use_mozc

work=$HOME/work
mkdir -p "$work"
printf '' > "$work/memo.txt"
velto_start "$work/memo.txt"
wait_window 'memo.txt'
use_mozc
sleep 1
# mozc starts in direct input; Zenkaku_Hankaku turns it on (hiragana).
keys Zenkaku_Hankaku
sleep 0.5

type_text 'nihongo'
sleep 2
screenshot "$shots/mozc-composing.png"
keys space
sleep 1
screenshot "$shots/mozc-converted.png"
# A second Space opens the candidate list on the next candidate; Up goes back to
# the first, 日本語, which Return commits.
keys space
sleep 1
screenshot "$shots/mozc-candidates.png"
keys Up
keys Return
sleep 0.5
keys ctrl+s
wait_bytes "$work/memo.txt" "$(hex_of '\x93\xfa\x96\x7b\x8c\xea')"
screenshot "$shots/mozc-committed.png"
echo "saved: $(od -An -tx1 "$work/memo.txt")"
keys alt+F4
wait_exit
