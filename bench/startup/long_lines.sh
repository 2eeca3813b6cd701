#!/usr/bin/env bash
# Word wrap on a large text and one very long line, Velto beside gvim, on the one
# display run.sh gives:
#   long_lines.sh VELTO_STARTUP_BENCH GVIM CORPUS WORK_DIR   (WORK_DIR holds settings.ini)
# - Word wrap on for the 100 MiB text: the longest turn of Velto's main loop in the 5 s
#   after the command, and in the 5 s after an open with word wrap already on (the
#   window cannot answer for longer than that); the open with word wrap on, to idle,
#   beside gvim's (which wraps by default).
# - One line of 100 MB (the Japanese text and its ASCII lines, each with its line
#   breaks taken out; no byte is otherwise changed): open to idle with the peak
#   memory, the processor time of one Page Down, and the whole process of open, one
#   typed character and a save to the file on disk, beside gvim doing the same.
# VELTO_LONG_LINES chooses the lines (default: line-ja line-ascii).
set -euo pipefail
bench=$1 gvim=$2 corpus=$3 work=$4

vim_args=(-f -u NONE -U NONE -i NONE -N --cmd 'set fileencodings=ucs-bom,iso-2022-jp,euc-jp,cp932 fileformats=dos,unix,mac')
ms_of() { # CMD...: wall milliseconds of one run
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}

echo "== Word wrap on, 100 MiB Japanese (SJIS CR LF) =="
text=$corpus/ja-100m.sjis-crlf.txt
cp "$work/settings.ini" "$work/w.ini"
printf '  Velto, switched on:   %s' "$("$bench" "$work/w.ini" "$text" --toggle-wrap | tail -n 1)"
echo
{ cat "$work/settings.ini"; echo 'WordWrap=1'; } > "$work/w.ini"
printf '  Velto, on at the open: %s' "$("$bench" "$work/w.ini" "$text" --idle-turns | tr '\n' ' ')"
echo
{ cat "$work/settings.ini"; echo 'WordWrap=1'; } > "$work/w.ini"
vms=$(ms_of "$bench" "$work/w.ini" "$text")
gms=$(ms_of "$gvim" "${vim_args[@]}" -c 'set wrap' -c 'call feedkeys(":qa!\<CR>", "t")' "$text")
echo "  open to idle, word wrap on: Velto $vms ms, gvim $gms ms"

echo
echo "== One line of 100 MB =="
LC_ALL=C tr -d '\r\n' < "$corpus/ja-100m.sjis-crlf.txt" > "$work/line-ja.txt"
for i in 1 2 3 4 5 6 7 8 9 10; do cat "$corpus/ascii-10m.lf.txt"; done | LC_ALL=C tr -d '\n' > "$work/line-ascii.txt"
for name in ${VELTO_LONG_LINES:-line-ja line-ascii}; do
  line=$work/$name.txt
  echo "  $name ($(stat -c %s "$line") bytes):"
  cp "$work/settings.ini" "$work/l.ini"
  /usr/bin/time -o "$work/mem" -f '%e s, %M KB peak' "$bench" "$work/l.ini" "$line" --scroll-keys > "$work/out"
  echo "    Velto open to idle: $(head -n 1 "$work/out" | cut -f1), whole process $(cat "$work/mem")"
  echo "    Velto $(grep '^Page Down:' "$work/out")"
  cp "$line" "$work/copy.txt"
  cp "$work/settings.ini" "$work/l.ini"
  t0=$(date +%s%N)
  "$bench" "$work/l.ini" "$work/copy.txt" --edit-save > "$work/out"
  t1=$(date +%s%N)
  echo "    Velto open, edit, save: $(((t1 - t0) / 1000000)) ms whole process; $(tail -n 1 "$work/out")"
  cmp -s <(tail -c +2 "$work/copy.txt") "$line" && echo "    (the saved file is x and the line, byte for byte)"
  gopen=$(ms_of "$gvim" "${vim_args[@]}" -c 'call feedkeys(":qa!\<CR>", "t")' "$line")
  cp "$line" "$work/copy.txt"
  gedit=$(ms_of "$gvim" "${vim_args[@]}" -c 'call feedkeys("ix\<Esc>:w\<CR>:qa!\<CR>", "t")' "$work/copy.txt")
  echo "    gvim open to idle: $gopen ms; open, edit, save: $gedit ms whole process"
done
rm -f "$work/line-ja.txt" "$work/line-ascii.txt" "$work/copy.txt"
