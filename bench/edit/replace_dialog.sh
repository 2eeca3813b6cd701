#!/usr/bin/env bash
# Replace all of 10,000 matches in 10 MiB of Japanese text through the real replace
# dialog, beside gvim's :%s doing the same replacement, each typed through XTEST on a
# desktop of its own (tests/e2e/desktop.sh: a fresh home, a window manager, a Japanese
# locale). gvim is a peer for the benchmark only: apt-get install vim-gtk3.
#   bench/edit/replace_dialog.sh BUILD_DIR [RUNS]      (default 3 runs, best taken)
#
# The file: the corpus's ja-10m.sjis-crlf.txt with the word 鵺鳥 (absent from the corpus)
# put at the start of every 32nd line until there are exactly 10,000.
# Cases: 鵺鳥 -> 鶫鳥 (the same length) and 鵺鳥 -> 鵺鳥の歌声 (longer).
#
# The rule, the same for both programs:
#  - Velto: Ctrl+H opens the dialog, the find and replace texts are typed, and Alt+A
#    (すべて置換) is pressed. GTK clicks a button pressed by its key when its activation
#    ends, 250 ms after the press (the release of an XTEST key does not end it), so the
#    replacement starts 250 ms after the press: that is where the time is counted from.
#    F3 (find next, which the dialog passes on) follows 300 ms after the press, once the
#    click has come; it is read only after replace all has returned, finds nothing
#    more, and the program shows its end-of-search message box. (So a replace all that
#    took less than 50 ms would be shown as 50 ms.)
#  - gvim: ":%s/FIND/REPL/g|call confirm("done")" is typed and Return pressed: the
#    dialog of confirm() comes once the substitution has returned.
#  - "done": the wall time from the press (Alt+A, or Return) until the new window is
#    managed by the window manager (a window more in its client list).
#  - "CPU": the program's whole-process processor time from the press until it has
#    been idle for half a second (its repaints included), taken from /proc.
#  - VELTO_REPLACE_PERF=FILE records perf's profile of Velto over the press into FILE.
#  - Then the result is saved (Ctrl+S; :w) and compared byte for byte with the file the
#    replacement must give, outside the timing; a difference is printed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: replace_dialog.sh BUILD_DIR [RUNS]}
build=$(cd "$build" && pwd)
runs=${2:-3}
corpus=${VELTO_CORPUS:-/tmp/velto-corpus}

if [ -z "${DISPLAY:-}" ] || [ -z "${VELTO_REPLACE_DESKTOP:-}" ]; then
  export VELTO_REPLACE_DESKTOP=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$runs"
fi
[ -f "$corpus/ja-10m.sjis-crlf.txt" ] || VELTO_CORPUS=$corpus bash "$root/bench/corpus/make-corpus.sh" >/dev/null
# VELTO_REPLACE_NO_PEER=1 leaves gvim out (bench/compare.sh compares Velto with itself).
gvim=$(command -v gvim || true)
[ -z "${VELTO_REPLACE_NO_PEER:-}" ] || gvim=

velto=$build/app/velto
source "$root/tests/e2e/desktop.sh"
desktop_start
desktop_japanese
files=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$files"' EXIT

find_text=鵺鳥
cases=("same length|鶫鳥" "longer|鵺鳥の歌声")
matches=10000
word=$(printf '%s' "$find_text" | iconv -f UTF-8 -t CP932)
LC_ALL=C awk -v w="$word" -v n="$matches" 'NR % 32 == 0 && k < n { $0 = w $0; k++ } { print }' \
  "$corpus/ja-10m.sjis-crlf.txt" >"$files/source.txt"
found=$(iconv -f CP932 -t UTF-8 "$files/source.txt" | grep -o "$find_text" | wc -l)
[ "$found" -eq "$matches" ] || fail "the file holds $found matches, not $matches"
for entry in "${cases[@]}"; do
  replacement=${entry#*|}
  iconv -f CP932 -t UTF-8 "$files/source.txt" | sed "s/$find_text/$replacement/g" |
    iconv -f UTF-8 -t CP932 >"$files/expected-$replacement.txt"
done

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Waits until the process has used no processor time for half a second.
wait_idle() {
  local before after
  after=$(cpu_ticks "$1")
  while :; do
    before=$after
    sleep 0.5
    after=$(cpu_ticks "$1")
    [ "$before" = "$after" ] && return
  done
}
now_ns() { date +%s%N; }
# Waits for a managed window that was not among the ids in $1; prints the time then
# and the window's id.
wait_new_window() {
  local known=$1 _ id
  for _ in $(seq 1 $((e2e_wait_seconds * 100))); do
    for id in $(titled ''); do
      case " $known " in *" $id "*) ;; *) echo "$(now_ns) $id"; return 0 ;; esac
    done
    sleep 0.005
  done
  fail "no window appeared after the press: $(wmctrl -l)"
}
# press PID velto|gvim: the keys, then "done_ms cpu_ms window" by the rule above.
press() {
  local pid=$1 known t0 t1 id cpu0 cpu1 wait_ms=0
  wait_idle "$pid"
  known=$(titled '' | tr '\n' ' ')
  cpu0=$(cpu_ticks "$pid")
  local perf=
  if [ -n "${VELTO_REPLACE_PERF:-}" ] && [ "$2" = velto ]; then
    perf record -F 200 --call-graph dwarf,32768 -o "$VELTO_REPLACE_PERF" -p "$pid" >/dev/null 2>&1 &
    perf=$!
    sleep 0.5
  fi
  t0=$(now_ns)
  if [ "$2" = velto ]; then
    xdotool key alt+a
    wait_ms=250
    sleep "$(awk -v t0="$t0" -v now="$(now_ns)" 'BEGIN { s = 0.3 - (now - t0) / 1e9; print (s > 0 ? s : 0) }')"
    xdotool key F3
  else
    xdotool key Return
  fi
  read -r t1 id < <(wait_new_window "$known")
  wait_idle "$pid"
  cpu1=$(cpu_ticks "$pid")
  if [ -n "$perf" ]; then
    kill -INT "$perf"
    wait "$perf" 2>/dev/null || true
  fi
  echo "$(((t1 - t0) / 1000000 - wait_ms)) $(((cpu1 - cpu0) * 1000 / $(getconf CLK_TCK))) $id"
}
# Gives the window that reported the end the keys, and closes it by Return.
close_report() {
  local _
  for _ in $(seq 1 $((e2e_wait_seconds * 5))); do
    xdotool windowactivate "$(($1))" >/dev/null 2>&1 || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ] && break
    sleep 0.2
  done
  sleep 0.2
  keys Return
}
# same FILE EXPECTED WHO: says so when the saved file is not the one expected.
same() {
  local _
  for _ in $(seq 1 100); do
    cmp -s "$1" "$2" && return 0
    sleep 0.1
  done
  cp "$1" "${TMPDIR:-/tmp}/replace-dialog-$3.txt"
  echo "  !! $3: the saved file differs from the expected replacement (kept in ${TMPDIR:-/tmp}/replace-dialog-$3.txt)" >&2
}

velto_once() {
  local replacement=$1 file=$HOME/velto.txt done cpu id
  cp "$files/source.txt" "$file"
  velto_start "$file"
  wait_window 'velto.txt'
  wait_idle "$velto_pid"
  keys ctrl+h
  wait_window '^置換$'
  type_text "$find_text"
  keys Tab
  type_text "$replacement"
  read -r done cpu id < <(press "$velto_pid" velto)
  close_report "$id"
  wait_window '^置換$'
  keys Escape
  wait_window 'velto.txt'
  keys ctrl+s
  same "$file" "$files/expected-$replacement.txt" Velto
  kill "$velto_pid"
  wait "$velto_pid" 2>/dev/null || true
  echo "$done $cpu"
}

gvim_once() {
  local replacement=$1 file=$HOME/gvim.txt done cpu id pid
  cp "$files/source.txt" "$file"
  "$gvim" -f -u NONE -U NONE -i NONE -N --cmd 'set fileencodings=cp932 fileformats=dos' "$file" &
  pid=$!
  e2e_pids+=("$pid")
  wait_window 'gvim.txt'
  wait_idle "$pid"
  type_text ":%s/$find_text/$replacement/g|call confirm(\"done\")"
  read -r done cpu id < <(press "$pid" gvim)
  close_report "$id"
  wait_window 'gvim.txt'
  type_text ':w'
  keys Return
  same "$file" "$files/expected-$replacement.txt" gvim
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$done $cpu"
}

# best "A B" lines: the least of each column.
best() { awk 'NR == 1 || $1 < d { d = $1 } NR == 1 || $2 < c { c = $2 } END { printf "%d %d\n", d, c }'; }

echo "== Replace all of $matches matches in $(($(stat -c %s "$files/source.txt") / 1024)) KiB of Japanese text through the dialog, beside gvim's :%s (best of $runs) =="
printf '  %-26s %12s %12s | %12s %12s | %10s %10s\n' case "Velto done" "Velto CPU" "gvim done" "gvim CPU" "done ratio" "CPU ratio"
for entry in "${cases[@]}"; do
  label=${entry%%|*}
  replacement=${entry#*|}
  : >"$files/velto.times"
  : >"$files/gvim.times"
  for _ in $(seq 1 "$runs"); do
    velto_once "$replacement" >>"$files/velto.times"
    [ -n "$gvim" ] && gvim_once "$replacement" >>"$files/gvim.times"
  done
  read -r vd vc < <(best <"$files/velto.times")
  if [ -n "$gvim" ]; then
    read -r gd gc < <(best <"$files/gvim.times")
  else
    gd=0 gc=0
  fi
  awk -v l="$label: $find_text -> $replacement" -v vd="$vd" -v vc="$vc" -v gd="$gd" -v gc="$gc" 'BEGIN {
    printf "  %-26s %9d ms %9d ms | ", l, vd, vc
    if (gd > 0) printf "%9d ms %9d ms | %9.2fx %9.2fx\n", gd, gc, vd / gd, (gc > 0 ? vc / gc : 0)
    else printf "%12s %12s |\n", "(no gvim)", "" }'
done
