#!/usr/bin/env bash
# The cost of the accessibility layer: the editor opened on 100 MiB of Japanese text
# (Shift_JIS, CR LF, from the benchmark corpus) and scrolled by keys, once with no
# assistive technology on the bus and once with a stand-in screen reader (reader.py)
# that answers every caret move by reading the line there. Each mode runs three
# times on a desktop of its own (Xvfb, a window manager, a private session bus).
# Figures: the wall time from the start to the window shown with the text, and the
# editor's CPU time for the key sequence (Ctrl+End, Page Up ×20, Ctrl+Home) up to
# the moment it is idle again.
#   bench/accessibility/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
here=$(cd "$(dirname "$0")" && pwd)
corpus=${VELTO_CORPUS:-/tmp/velto-corpus}
file=$corpus/ja-100m.sjis-crlf.txt
[ -f "$file" ] || VELTO_CORPUS=$corpus bash "$root/bench/corpus/make-corpus.sh" >/dev/null

if [ -z "${VELTO_BENCH_DESKTOP:-}" ]; then
    export VELTO_BENCH_DESKTOP=1
    for mode in off on off on off on; do
        xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash "$0" "$build" "$mode"
    done
    exit 0
fi

mode=${2:-off}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
printf '[LastStatus]\nLimitText=536870912\n' > "$work/settings.ini"
if [ "$mode" = on ]; then
    unset NO_AT_BRIDGE
    /usr/bin/python3 "$here/reader.py" 2> "$work/reader.log" & reader=$!
    pids+=($reader)
    sleep 1
else
    export NO_AT_BRIDGE=1
fi

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Waits until the process used no CPU for half a second.
idle() {
    local before after
    after=$(cpu "$1")
    while :; do
        before=$after; sleep 0.5; after=$(cpu "$1")
        [ "$before" = "$after" ] && return
    done
}

start=$(date +%s.%N)
"$build/app/velto" --settings="$work/settings.ini" "$file" & velto=$!
pids+=($velto)
until wmctrl -l 2>/dev/null | grep -q 'ja-100m'; do sleep 0.02; done
shown=$(date +%s.%N)
id=$(wmctrl -l | awk '/ja-100m/ {print $1; exit}')
xdotool windowactivate --sync "$((id))" >/dev/null 2>&1 || true
idle "$velto"
before=$(cpu "$velto")
xdotool key ctrl+End
for _ in $(seq 20); do xdotool key Prior; done
xdotool key ctrl+Home
sleep 0.2
idle "$velto"
after=$(cpu "$velto")
ticks=$(getconf CLK_TCK)
printf 'accessibility %-3s  window with the text %5.2f s   keys %5.2f s CPU' "$mode" \
    "$(echo "$shown - $start" | bc -l)" "$(echo "($after - $before - 0.0) / $ticks" | bc -l)"
if [ "$mode" = on ]; then
    kill -TERM "$reader"; wait "$reader" 2>/dev/null || true
    printf '   (%s)' "$(cat "$work/reader.log")"
fi
echo
