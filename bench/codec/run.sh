#!/usr/bin/env bash
# Codec benchmark: builds the Japanese corpus if it is absent, then prints in one run
#  1. the in-process throughput of ScanKanjiCode and every converter (Google Benchmark), and
#  2. whole-process conversions of the same files: velto-conv against iconv, nkf and
#     uconv doing the same conversion, and cat of the file as the floor, with the ratios
#     and each program's peak memory (maximum resident set), and
#  3. the peak memory of converting one large file (VELTO_BENCH_LARGE_GIB GiB of the
#     same text, default 2; 0 leaves it out), which velto-conv writes as it goes.
# Environment: VELTO_CORPUS (corpus folder, default /tmp/velto-corpus), VELTO_BENCH_BUILD
# (build folder, default build-bench), VELTO_MAKE_CORPUS (the corpus script),
# VELTO_BENCH_SIZES (default "1 10 100"), VELTO_BENCH_RUNS (runs per command, best
# taken; default 5, and 3 for 100 MiB), VELTO_BENCH_BASELINE (a git revision: its
# benchmark and velto-conv are built too, run in turn with this tree's on the same
# files, and printed beside them with the change), VELTO_BENCH_INPROCESS (0 leaves part 1
# out), VELTO_BENCH_JOBS (build jobs, default 6).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELTO_BENCH_BUILD:-$root/build-bench}
export VELTO_CORPUS=${VELTO_CORPUS:-/tmp/velto-corpus}
corpus_script=${VELTO_MAKE_CORPUS:-$root/bench/corpus/make-corpus.sh}
sizes=${VELTO_BENCH_SIZES:-"1 10 100"}
large=${VELTO_BENCH_LARGE_GIB:-2}
jobs=${VELTO_BENCH_JOBS:-6}

for tool in iconv nkf uconv cat; do
  command -v "$tool" >/dev/null || { echo "run.sh: missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
if [ ! -s "$VELTO_CORPUS/ja-100m.sjis-crlf.txt" ]; then
  [ -f "$corpus_script" ] || { echo "run.sh: corpus missing and no make-corpus.sh at $corpus_script" >&2; exit 1; }
  echo "Building the corpus in $VELTO_CORPUS (once) ..." >&2
  bash "$corpus_script" >/dev/null
fi

# The UTF-8 form of the same text, made by iconv from the Shift_JIS form. Every size of
# it: the in-process part runs the UTF-8 file road on each.
for size in 1 10 100; do
  utf8=$VELTO_CORPUS/ja-${size}m.utf8-lf.txt
  [ -s "$utf8" ] || iconv -f CP932 -t UTF-8 "$VELTO_CORPUS/ja-${size}m.sjis-crlf.txt" | sed 's/\r$//' >"$utf8"
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTO_BENCH=ON >/dev/null
cmake --build "$build" --target velto_codec_bench velto-conv -j"$jobs" >/dev/null
conv=$build/tools/velto-conv
baseline=${VELTO_BENCH_BASELINE:-}
if [ -n "$baseline" ]; then
  base_src=$build-baseline-src
  base_build=$build-baseline
  rm -rf "$base_src" && mkdir -p "$base_src"
  git -C "$root" archive "$baseline" | tar -x -C "$base_src"
  cmake -S "$base_src" -B "$base_build" -DCMAKE_BUILD_TYPE=Release -DVELTO_BENCH=ON >/dev/null
  cmake --build "$base_build" --target velto_codec_bench velto-conv -j"$jobs" >/dev/null
  base_conv=$base_build/tools/velto-conv
fi

# medians BENCH_BINARY: "name MiB/s" for each benchmark, the median of 3 repetitions.
medians() {
  "$1" --benchmark_min_time=0.3 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name);
                                  printf "%s %.0f\n", name, $6 / 1048576 }'
}

if [ "${VELTO_BENCH_INPROCESS:-1}" = 0 ]; then
  :
elif [ -z "$baseline" ]; then
  echo "== In-process throughput (MiB of input per second, median of 3) =="
  medians "$build/bench/codec/velto_codec_bench" | awk '{ printf "  %-40s %8d MiB/s\n", $1, $2 }'
else
  echo "== In-process throughput (MiB of input per second, median of 3) =="
  # Each binary twice, in turn, and the better median of each kept: drift of the
  # machine's speed during the run reaches both alike.
  tmp=$(mktemp -d)
  for round in 1 2; do
    medians "$base_build/bench/codec/velto_codec_bench" >"$tmp/before.$round"
    medians "$build/bench/codec/velto_codec_bench" >"$tmp/after.$round"
  done
  printf '  %-40s %12s %12s %8s\n' benchmark "$baseline" "this tree" change
  awk 'FILENAME ~ /before/ { if ($2 > b[$1]) b[$1] = $2; next }
       { if ($2 > a[$1]) a[$1] = $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
       END { for (k = 1; k <= n; k++) { x = order[k]
               printf "  %-40s %6d MiB/s %6d MiB/s %+7.1f%%\n", x, b[x], a[x], b[x] ? 100 * (a[x] - b[x]) / b[x] : 0 } }' \
    "$tmp"/before.* "$tmp"/after.*
  rm -rf "$tmp"
fi

# best_ms RUNS CMD...: "MS MIB": the shortest wall time of RUNS runs in milliseconds and
# the largest peak memory (maximum resident set, /usr/bin/time) in MiB, output discarded.
peak_file=$(mktemp)
trap 'rm -f "$peak_file"' EXIT
best_ms() {
  local runs=$1; shift
  local best= peak=0
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o "$peak_file" "$@" >/dev/null 2>&1 || { echo "run.sh: failed: $*" >&2; exit 1; }
    t1=$(date +%s%N)
    local ms=$(( (t1 - t0) / 1000000 )) kb
    kb=$(tail -n1 "$peak_file")
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
  [ "$best" -lt 1 ] && best=1
  echo "$best $(( (peak + 1023) / 1024 ))"
}

# label, source form, target form (for the check), velto-conv options, iconv options, nkf
# options, uconv options (uconv, like iconv, converts the encoding only).
# iconv's CP932 table maps some JIS X 0208 symbols (such as 0x817C) to characters that
# its EUC-JP and ISO-2022-JP tables lack, so Shift_JIS sources are read as SHIFT_JIS.
conversions=(
  "SJIS/CRLF -> UNIX|sjis-crlf|euc-lf|--to unix|-f SHIFT_JIS -t EUC-JP|-Sx -e -Lu|-f Shift_JIS -t EUC-JP"
  "SJIS/CRLF -> NET|sjis-crlf|jis-crlf|--to network|-f SHIFT_JIS -t ISO-2022-JP|-Sx -j -Lw|-f Shift_JIS -t ISO-2022-JP"
  "SJIS/CRLF -> MAC|sjis-crlf|sjis-cr|--to mac|-f CP932 -t CP932|-Sx -s -Lm|-f cp932 -t cp932"
  "EUC/LF -> WIN|euc-lf|sjis-crlf|--to windows|-f EUC-JP -t CP932|-Ex -s -Lw|-f EUC-JP -t cp932"
  "JIS/CRLF -> WIN|jis-crlf|sjis-crlf|--to windows|-f ISO-2022-JP -t CP932|-Jx -s -Lw|-f ISO-2022-JP -t cp932"
  "SJIS/CR -> WIN|sjis-cr|sjis-crlf|--allow-mac --to windows|-f CP932 -t CP932|-Sx -s -Lw|-f cp932 -t cp932"
  "UTF-8/LF -> WIN|utf8-lf|sjis-crlf|--to windows|-f UTF-8 -t CP932|-Wx -s -Lw|-f utf-8 -t cp932"
  "UTF-8/LF -> UTF-8|utf8-lf|utf8-lf||-f UTF-8 -t UTF-8|-Wx -w -Lu|-f utf-8 -t utf-8"
  "SJIS/CRLF -> UTF-8|sjis-crlf|utf8-lf|--to utf-8|-f CP932 -t UTF-8|-Sx -w -Lu|-f cp932 -t utf-8"
)

echo
echo "== Whole process, best of several runs, output to /dev/null; peak memory in MiB =="
echo "   (iconv and uconv convert the encoding only, never the line breaks; nkf and velto-conv do both)"
printf '  %-18s %4s | %11s %11s %11s %11s %11s | %8s %8s %8s %9s | %6s %5s %5s %5s' \
  conversion MiB "velto-conv" iconv nkf uconv cat "iconv/v" "nkf/v" "uconv/v" "velto/cat" peak iconv nkf uconv
[ -n "$baseline" ] && printf ' | %11s %7s %6s' "$baseline" change peak
echo
for size in $sizes; do
  runs=${VELTO_BENCH_RUNS:-$([ "$size" -ge 100 ] && echo 3 || echo 5)}
  for entry in "${conversions[@]}"; do
    IFS='|' read -r label form twin vopts iopts nopts uopts <<<"$entry"
    file=$VELTO_CORPUS/ja-${size}m.$form.txt
    # The corpus holds the same text in every form: velto-conv must give the twin exactly.
    # shellcheck disable=SC2086
    "$conv" $vopts "$file" | cmp -s - "$VELTO_CORPUS/ja-${size}m.$twin.txt" ||
      { echo "run.sh: velto-conv $vopts $file differs from ja-${size}m.$twin.txt" >&2; exit 1; }
    bytes=$(stat -c %s "$file")
    # shellcheck disable=SC2086
    read -r tv pv < <(best_ms "$runs" "$conv" $vopts "$file")
    # shellcheck disable=SC2086
    read -r ti pi < <(best_ms "$runs" iconv $iopts "$file")
    # shellcheck disable=SC2086
    read -r tn pn < <(best_ms "$runs" nkf $nopts "$file")
    # shellcheck disable=SC2086
    read -r tu pu < <(best_ms "$runs" uconv $uopts "$file")
    read -r tc _ < <(best_ms "$runs" cat "$file")
    tb=0 pb=0
    # shellcheck disable=SC2086
    [ -n "$baseline" ] && read -r tb pb < <(best_ms "$runs" "$base_conv" $vopts "$file")
    awk -v l="$label" -v s="$size" -v b="$bytes" -v v="$tv" -v i="$ti" -v n="$tn" -v u="$tu" -v c="$tc" -v o="$tb" \
        -v pv="$pv" -v pi="$pi" -v pn="$pn" -v pu="$pu" -v pb="$pb" 'BEGIN {
      printf "  %-18s %4d | %6.0f MB/s %6.0f MB/s %6.0f MB/s %6.0f MB/s %6.0f MB/s | %7.1fx %7.1fx %7.1fx %8.1fx | %6d %5d %5d %5d",
             l, s, b / v / 1000, b / i / 1000, b / n / 1000, b / u / 1000, b / c / 1000, i / v, n / v, u / v, v / c,
             pv, pi, pn, pu
      if (o > 0) printf " | %6.0f MB/s %+6.1f%% %6d", b / o / 1000, 100 * (o - v) / v, pb
      printf "\n" }'
  done
done

# A large file made of the 100 MiB text repeated: only the peak memory counts here.
if [ "$large" -gt 0 ]; then
  echo
  echo "== Peak memory converting ${large} GiB (MiB; the input file is mapped, not read) =="
  printf '  %-18s | %10s %10s %10s %10s %10s' conversion "velto-conv" iconv nkf uconv cat
  [ -n "$baseline" ] && printf ' %10s' "$baseline"
  echo
  for form in sjis-crlf utf8-lf; do
    big=$VELTO_CORPUS/ja-${large}g.$form.txt
    if [ ! -s "$big" ]; then
      src=$VELTO_CORPUS/ja-100m.$form.txt
      : >"$big.part"
      while [ "$(stat -c %s "$big.part")" -lt $(( large << 30 )) ]; do cat "$src" >>"$big.part"; done
      mv "$big.part" "$big"
    fi
  done
  for entry in "${conversions[@]}"; do
    IFS='|' read -r label form twin vopts iopts nopts uopts <<<"$entry"
    case "$label" in "SJIS/CRLF -> UNIX" | "SJIS/CRLF -> UTF-8" | "UTF-8/LF -> WIN") ;; *) continue ;; esac
    big=$VELTO_CORPUS/ja-${large}g.$form.txt
    # shellcheck disable=SC2086
    read -r _ pv < <(best_ms 1 "$conv" $vopts "$big")
    # shellcheck disable=SC2086
    read -r _ pi < <(best_ms 1 iconv $iopts "$big")
    # shellcheck disable=SC2086
    read -r _ pn < <(best_ms 1 nkf $nopts "$big")
    # shellcheck disable=SC2086
    read -r _ pu < <(best_ms 1 uconv $uopts "$big")
    read -r _ pc < <(best_ms 1 cat "$big")
    printf '  %-18s | %10d %10d %10d %10d %10d' "$label" "$pv" "$pi" "$pn" "$pu" "$pc"
    # shellcheck disable=SC2086
    [ -n "$baseline" ] && { read -r _ pb < <(best_ms 1 "$base_conv" $vopts "$big"); printf ' %10d' "$pb"; }
    echo
  done
fi
echo
echo "Every velto-conv output above was compared byte for byte with the corpus's own form of the same text."
echo "Corpus: $VELTO_CORPUS (sources and versions in PROVENANCE.txt there)"
