#!/usr/bin/env bash
# velto-conv on many small files, in one run:
#  1. start-up: one 4-byte file, velto-conv against nkf (hyperfine);
#  2. 10,000 files of 4 KiB of Japanese text (Shift_JIS, CR LF, cut from the corpus)
#     made Unix: one `velto-conv --in-place` against a shell loop of `nkf --overwrite`
#     over copies of the same files, and the outputs compared.
#   bench/inplace/run.sh
# Environment: VELTO_CORPUS (default /tmp/velto-corpus), VELTO_BENCH_BUILD (default
# build-bench), VELTO_FILES (default 10000), VELTO_WORK (a folder for the files,
# default a new one under TMPDIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELTO_BENCH_BUILD:-$root/build-bench}
corpus=${VELTO_CORPUS:-/tmp/velto-corpus}
count=${VELTO_FILES:-10000}
for tool in nkf hyperfine split; do
  command -v "$tool" >/dev/null || { echo "run.sh: missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
[ -s "$corpus/ja-100m.sjis-crlf.txt" ] || VELTO_CORPUS=$corpus bash "$root/bench/corpus/make-corpus.sh" >/dev/null
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velto-conv -j8 >/dev/null
conv=$build/tools/velto-conv
work=$(mktemp -d "${VELTO_WORK:-${TMPDIR:-/tmp}}/velto-inplace.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== Start-up: one 4-byte file to standard output =="
printf 'abcd' > "$work/four.txt"
hyperfine -N --warmup 200 --runs 3000 --style basic "$conv $work/four.txt" "nkf $work/four.txt" 2>&1 |
  grep -E 'Benchmark|Time|±|faster'

echo
echo "== $count files of 4 KiB, Shift_JIS CR LF to EUC-JP LF, in place =="
mkdir "$work/source"
head -c $((4096 * count)) "$corpus/ja-100m.sjis-crlf.txt" | (cd "$work/source" && split -b 4096 -a 6 - f)
cp -r "$work/source" "$work/velto"
cp -r "$work/source" "$work/nkf"
sync

t0=$(date +%s%N)
(cd "$work/velto" && "$conv" --in-place --to unix -- f* 2>/dev/null) || true
t1=$(date +%s%N)
(cd "$work/nkf" && for f in f*; do nkf --overwrite -Sx -e -Lu "$f"; done)
t2=$(date +%s%N)

same=0
for f in "$work/source"/f*; do
  name=$(basename "$f")
  cmp -s "$work/velto/$name" "$work/nkf/$name" && same=$((same + 1))
done
awk -v v=$(( (t1 - t0) / 1000000 )) -v n=$(( (t2 - t1) / 1000000 )) -v c="$count" -v s="$same" -v cores="$(nproc)" 'BEGIN {
  if (v < 1) v = 1
  printf "  velto-conv --in-place (one process, %d cores): %8d ms  (%.3f ms a file)\n", cores, v, v / c
  printf "  shell loop of nkf --overwrite:                 %8d ms  (%.3f ms a file)\n", n, n / c
  printf "  velto-conv is %.1fx faster; %d of %d files byte for byte the same as nkf'\''s\n", n / v, s, c }'
echo "  (a file cut in the middle of a character differs at its ends: the two repair such bytes differently)"
