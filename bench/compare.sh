#!/usr/bin/env bash
# Before and after: builds BASE_COMMIT in a temporary worktree and HEAD (a commit, also
# in a temporary worktree, or by default the current tree, working changes included),
# each Release with the benchmarks in a build folder of its own, then runs the codec,
# edit (with replace all through the real dialog), geta, inplace and startup
# benchmarks for both in one run, and prints one table per benchmark: before, after
# and after / before.
#   bench/compare.sh [-r RUNS] [-n ROUNDS] [-j JOBS] [-k] BASE_COMMIT [HEAD]
#     -r RUNS    repetitions inside one measurement, best (or median) taken (default 2)
#     -n ROUNDS  rounds of before-then-after for every benchmark, best kept (default 2)
#     -j JOBS    build jobs (default 3)
#     -k         keep the temporary worktrees and builds (their folder is printed)
# The two sides run in turn, benchmark by benchmark and round by round, so that the
# machine's load reaches both alike; run it under taskset -c to keep it on given cores.
# Every benchmark is run from this tree's harness on each side's programs: a program
# the base does not build yet is shown as absent, and so is a row only one side gives.
# 13 minutes with the defaults on three busy cores, the two builds at -j3 included;
# -r 1 -n 1 for a quick look (7 minutes there).
# Needs what the benchmarks need: iconv, nkf, hyperfine, xvfb-run, openbox, xdotool,
# wmctrl (scripts/install-deps.sh); the corpus is built when it is absent.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=2 rounds=2 jobs=3 keep=
while getopts 'r:n:j:k' option; do
  case $option in
    r) runs=$OPTARG ;;
    n) rounds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    k) keep=1 ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,17p' "$0" >&2; exit 2; }
base_rev=$1
head_rev=${2:-}
git -C "$root" rev-parse --verify -q "$base_rev^{commit}" >/dev/null || { echo "compare.sh: no commit $base_rev" >&2; exit 2; }
[ -z "$head_rev" ] || git -C "$root" rev-parse --verify -q "$head_rev^{commit}" >/dev/null ||
  { echo "compare.sh: no commit $head_rev" >&2; exit 2; }

export VELTO_CORPUS=${VELTO_CORPUS:-/tmp/velto-corpus}
[ -s "$VELTO_CORPUS/ja-100m.sjis-crlf.txt" ] || bash "$root/bench/corpus/make-corpus.sh" >/dev/null
for size in 1 10 100; do
  utf8=$VELTO_CORPUS/ja-${size}m.utf8-lf.txt
  [ -s "$utf8" ] || iconv -f CP932 -t UTF-8 "$VELTO_CORPUS/ja-${size}m.sjis-crlf.txt" | sed 's/\r$//' >"$utf8"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/velto-compare.XXXXXX")
worktrees=()
cleanup() {
  local tree
  if [ -n "$keep" ]; then
    echo "compare.sh: kept $work" >&2
    return
  fi
  for tree in "${worktrees[@]}"; do
    git -C "$root" worktree remove --force "$tree" >/dev/null 2>&1 || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# checkout NAME REV: a detached worktree of REV; prints its folder.
checkout() {
  git -C "$root" worktree add -q --detach "$work/$1" "$2" >&2
  worktrees+=("$work/$1")
}
programs=(velto velto-conv velto_codec_bench velto_edit_bench velto_geta_bench velto_startup_bench)
# build SOURCE BUILD: each program on its own, so that one the tree lacks is only absent.
build() {
  local target
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DVELTO_BENCH=ON >"$2.log" 2>&1 ||
    { cat "$2.log" >&2; exit 1; }
  for target in "${programs[@]}"; do
    cmake --build "$2" --target "$target" -j"$jobs" >>"$2.log" 2>&1 || echo "  ($target: not built in $1)" >&2
  done
}
echo "Building $base_rev ..." >&2
checkout base "$base_rev"
build "$work/base" "$work/base-build"
before=$work/base-build
if [ -n "$head_rev" ]; then
  echo "Building $head_rev ..." >&2
  checkout head "$head_rev"
  build "$work/head" "$work/head-build"
  after=$work/head-build
  after_label=$head_rev
else
  echo "Building the current tree ..." >&2
  build "$root" "$work/tree-build"
  after=$work/tree-build
  after_label="this tree"
fi

# Each measurement appends "benchmark<TAB>row<TAB>value<TAB>unit<TAB>better" lines
# (better: lower or higher) to $results.side.
results=$work/results
: >"$results.before"
: >"$results.after"
emit() { printf '%s\t%s\t%s\t%s\t%s\n' "$bench" "$1" "$2" "$3" "$4" >>"$results.$side"; }
have() { [ -x "$1" ]; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# best_of COMMAND...: the least wall milliseconds of $runs runs, output discarded.
best_of() {
  local best= t0 ms _
  for _ in $(seq "$runs"); do
    t0=$(now_ms)
    "$@" >/dev/null 2>&1 || return 1
    ms=$(($(now_ms) - t0))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

bench_codec() {
  local b=$1 entry label form vopts ms
  if have "$b/bench/codec/velto_codec_bench"; then
    # The 100 MiB rows and the 10 MiB ones of their own kind: the smaller sizes say
    # little more and would double the time.
    "$b/bench/codec/velto_codec_bench" --benchmark_filter='_100m$|hwkana|ascii' --benchmark_min_time=0.2 --benchmark_repetitions=$((runs < 2 ? 2 : runs)) \
      --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
      awk -F, '$1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
                                    printf "%s\t%.0f\n", name, $6 / 1048576 }' |
      while IFS=$'\t' read -r name value; do emit "$name" "$value" MiB/s higher; done
  fi
  have "$b/tools/velto-conv" || return 0
  for entry in "SJIS/CRLF -> UNIX|sjis-crlf|--to unix" "SJIS/CRLF -> NET|sjis-crlf|--to network" \
    "EUC/LF -> WIN|euc-lf|--to windows" "JIS/CRLF -> WIN|jis-crlf|--to windows" \
    "UTF-8/LF -> WIN|utf8-lf|--to windows" "SJIS/CRLF -> UTF-8|sjis-crlf|--to utf-8"; do
    IFS='|' read -r label form vopts <<<"$entry"
    # shellcheck disable=SC2086
    ms=$(best_of "$b/tools/velto-conv" $vopts "$VELTO_CORPUS/ja-100m.$form.txt") && emit "velto-conv $label, 100 MiB" "$ms" ms lower
  done
}

# The edit benchmark's rows: a label after two spaces, then its figure for CVeltoEdit
# and the unit; the section header before them names the text. The whole-text rows
# name the raw control's variant, which is not compared here.
bench_edit() {
  local b=$1
  if have "$b/bench/edit/velto_edit_bench"; then
    # On 10 MiB rather than run.sh's 100 MiB: the raw control's whole-text rows alone
    # take a minute and a half on 100 MiB, and the sides differ alike on either.
    GDK_BACKEND=x11 NO_AT_BRIDGE=1 xvfb-run -a "$b/bench/edit/velto_edit_bench" \
      "$VELTO_CORPUS/ja-1m.sjis-crlf.txt" "$VELTO_CORPUS/ja-10m.sjis-crlf.txt" 2>/dev/null |
      awk '/^[a-z]/ { section = $0; sub(/ working text.*/, "", section); sub(/, median of 3/, "", section); next }
           /^  / { line = substr($0, 3); if (!match(line, /  +[0-9]/)) next
                   label = substr(line, 1, RSTART - 1); sub(/ \(raw: .*\)$/, "", label)
                   n = split(substr(line, RSTART), f, " ")
                   unit = ""; for (i = 2; i <= n; i++) if (f[i] !~ /^[0-9.]+x?$/) { unit = f[i]; break }
                   if (f[1] ~ /^[0-9.]+$/ && unit != "") printf "%s: %s\t%s\t%s\n", section, label, f[1], unit }' |
      while IFS=$'\t' read -r name value unit; do emit "$name" "$value" "$unit" lower; done
  fi
  have "$b/app/velto" || return 0
  # Replace all through the real dialog, without the peer: Velto's figures only.
  VELTO_REPLACE_NO_PEER=1 bash "$root/bench/edit/replace_dialog.sh" "$b" "$runs" 2>/dev/null |
    awk '/^  (same length|longer):/ { split($0, p, ":"); label = p[1]; sub(/^  /, "", label); n = 0
                                      for (i = 2; i <= NF; i++) if ($i == "ms") v[++n] = $(i - 1)
                                      printf "replace all through the dialog, %s: done\t%s\n", label, v[1]
                                      printf "replace all through the dialog, %s: CPU\t%s\n", label, v[2] }' |
    while IFS=$'\t' read -r name value; do emit "$name" "$value" ms lower; done
}

bench_geta() {
  local b=$1
  have "$b/bench/geta/velto_geta_bench" || return 0
  "$b/bench/geta/velto_geta_bench" "$runs" "$work/geta-out.txt" 2>/dev/null |
    awk '/ ms .* ms / { label = substr($0, 3, 34); sub(/ +$/, "", label); rest = substr($0, 37); split(rest, f, " ")
                        printf "%s, without the checks\t%s\n%s, with them\t%s\n", label, f[1], label, f[3]; next }
         / ms  \(iconv/ { label = substr($0, 3, 34); sub(/ +$/, "", label); split(substr($0, 37), f, " ")
                         printf "%s\t%s\n", label, f[1]; next }
         /the count alone:/ { printf "the geta count alone\t%s\n", $4 }' |
    while IFS=$'\t' read -r name value; do emit "$name" "$value" ms lower; done
}

# velto-conv on many small files, as bench/inplace/run.sh: its start on a 4-byte
# file, and 10,000 files of 4 KiB made Unix in place.
bench_inplace() {
  local b=$1 conv=$1/tools/velto-conv t0 ms
  have "$conv" || return 0
  if [ ! -d "$work/inplace-source" ]; then
    mkdir "$work/inplace-source"
    head -c $((4096 * 10000)) "$VELTO_CORPUS/ja-100m.sjis-crlf.txt" | (cd "$work/inplace-source" && split -b 4096 -a 6 - f)
    printf 'abcd' >"$work/four.txt"
  fi
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 50 --runs $((300 * runs)) --export-csv "$work/start.csv" "$conv $work/four.txt" >/dev/null 2>&1 &&
      emit "start-up, one 4-byte file" "$(awk -F, 'NR == 2 { printf "%.3f", $2 * 1000 }' "$work/start.csv")" ms lower
  fi
  local best= _
  for _ in $(seq "$runs"); do
    rm -rf "$work/inplace" && cp -r "$work/inplace-source" "$work/inplace" && sync
    t0=$(now_ms)
    (cd "$work/inplace" && "$conv" --in-place --to unix -- f* >/dev/null 2>&1) || true
    ms=$(($(now_ms) - t0))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  emit "10,000 files of 4 KiB in place" "$best" ms lower
}

bench_startup() {
  local b=$1 program=$1/bench/startup/velto_startup_bench entry label file best ms _ key
  have "$program" || return 0
  printf '[LastStatus]\nLimitText=536870912\n' >"$work/startup.ini"
  for entry in "empty|" "1 MiB EUC-JP|ja-1m.euc-lf.txt" "100 MiB EUC-JP|ja-100m.euc-lf.txt" \
    "100 MiB Shift_JIS|ja-100m.sjis-crlf.txt"; do
    label=${entry%%|*}
    file=${entry#*|}
    best=
    for _ in $(seq "$runs"); do
      cp "$work/startup.ini" "$work/s.ini"
      ms=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$work/s.ini" ${file:+"$VELTO_CORPUS/$file"} 2>/dev/null |
        awk '/ ms\t/ { print $1; exit }')
      [ -n "$ms" ] || continue
      if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
    done
    [ -n "$best" ] && emit "start to a shown window, $label" "$best" ms lower
  done
  # The processor time a scrolling key costs on 100 MiB (a build that lacks the
  # option gives no row).
  cp "$work/startup.ini" "$work/s.ini"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$work/s.ini" "$VELTO_CORPUS/ja-100m.sjis-crlf.txt" --scroll-keys \
    2>/dev/null | awk -F': ' '/ms of processor time/ { split($2, f, " "); printf "%s\t%s\n", $1, f[1] }' |
    while IFS=$'\t' read -r key ms; do emit "$key on 100 MiB, CPU in the 2 s after" "$ms" ms lower; done
}

benchmarks=(codec edit geta inplace startup)
for bench in "${benchmarks[@]}"; do
  for round in $(seq "$rounds"); do
    for side in before after; do
      echo "Running $bench, round $round, $side ..." >&2
      if [ "$side" = before ]; then dir=$before; else dir=$after; fi
      "bench_$bench" "$dir" || echo "  ($bench failed on the $side side)" >&2
    done
  done
done

# The tables: the best of the rounds on each side, in the order the rows first came.
echo
echo "Before: $base_rev ($(git -C "$root" rev-parse --short "$base_rev"))   After: $after_label   runs $runs, rounds $rounds"
echo "Ratio: after / before (below 1 is faster for times; above 1 is faster for MiB/s)"
for bench in "${benchmarks[@]}"; do
  echo
  echo "== $bench =="
  awk -F'\t' -v bench="$bench" '
    $1 != bench { next }
    { key = $2; if (!(key in unit)) { order[++n] = key; unit[key] = $4; better[key] = $5 } }
    FILENAME ~ /before$/ { if (!(key in b) || (better[key] == "lower" ? $3 < b[key] : $3 > b[key])) b[key] = $3; next }
    { if (!(key in a) || (better[key] == "lower" ? $3 < a[key] : $3 > a[key])) a[key] = $3 }
    END {
      if (n == 0) { print "  (no figures on either side)"; exit }
      width = 20
      for (k = 1; k <= n; k++) if (length(order[k]) > width) width = length(order[k])
      printf "  %-" width "s %12s %12s %7s  %s\n", "", "before", "after", "ratio", "unit"
      for (k = 1; k <= n; k++) {
        x = order[k]
        bs = (x in b) ? sprintf("%12.2f", b[x]) : sprintf("%12s", "absent")
        as = (x in a) ? sprintf("%12.2f", a[x]) : sprintf("%12s", "absent")
        r = ((x in a) && (x in b) && b[x] > 0) ? sprintf("%6.2fx", a[x] / b[x]) : sprintf("%7s", "")
        printf "  %-" width "s %s %s %s  %s\n", x, bs, as, r, unit[x]
      }
    }' "$results.before" "$results.after"
done
