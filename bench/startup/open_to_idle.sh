#!/usr/bin/env bash
# The open-to-idle rows of run.sh, on the one display it runs under (so neither program
# pays for a display of its own).
#   open_to_idle.sh VELTO_STARTUP_BENCH GVIM CORPUS WORK_DIR [BEFORE_BENCH]
# WORK_DIR holds settings.ini. BEFORE_BENCH, another build's bench (main's, say), adds
# its rows beside, measured in the same run. VELTO_OPEN_FORMS chooses the forms
# (default: the four legacy ones and UTF-8).
set -euo pipefail
bench=$1 gvim=$2 corpus=$3 work=$4 before=${5:-}

# wall CMD...: best wall milliseconds and the highest peak resident MiB of three runs.
wall() {
  local best='' peak=0 i t0 t1 ms kb
  for i in 1 2 3; do
    cp "$work/settings.ini" "$work/g.ini"
    t0=$(date +%s%N)
    /usr/bin/time -o "$work/mem" -f '%M' "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    ms=$(((t1 - t0) / 1000000))
    kb=$(tail -n 1 "$work/mem")
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
  echo "$best $((peak / 1024))"
}

printf '  %-10s %-7s %10s %9s | %10s %9s | %10s %10s %10s\n' form build Velto peak gvim peak velto/gvim "peak/file" "gvim peak"
for form in ${VELTO_OPEN_FORMS:-sjis-crlf euc-lf jis-crlf sjis-cr utf8-lf}; do
  file=$corpus/ja-100m.$form.txt
  [ -f "$file" ] || continue
  # UTF-8 is tried first only for the UTF-8 file, so the other rows stay as they were.
  encodings=ucs-bom,iso-2022-jp,euc-jp,cp932
  [ "$form" = utf8-lf ] && encodings=ucs-bom,utf-8
  read -r gms gpeak < <(wall "$gvim" -f -u NONE -U NONE -i NONE -N \
    --cmd "set fileencodings=$encodings fileformats=dos,unix,mac" \
    -c 'call feedkeys(":qa!\<CR>", "t")' "$file")
  mib=$(($(stat -c %s "$file") / 1048576))
  for build in ${before:+before} after; do
    [ "$build" = before ] && program=$before || program=$bench
    read -r vms vpeak < <(wall "$program" "$work/g.ini" "$file")
    awk -v f="$form" -v b="$build" -v v="$vms" -v vp="$vpeak" -v g="$gms" -v gp="$gpeak" -v m="$mib" 'BEGIN {
      printf "  %-10s %-7s %7d ms %5d MiB | %7d ms %5d MiB | %9.2fx %9.2fx %9.2fx\n", f, b, v, vp, g, gp, v / g, vp / m, gp / m }'
  done
done
