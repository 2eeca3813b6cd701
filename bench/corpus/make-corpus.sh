#!/usr/bin/env bash
# Builds the benchmarks' Japanese corpus from the text of Debian packages, so that the
# benchmarks run from a clone alone. Into $VELTO_CORPUS (default /tmp/velto-corpus):
#   ja-{1,10,100}m.{sjis-crlf,euc-lf,jis-crlf,sjis-cr}.txt  one text in the four file formats;
#                                   the size is that of the Shift_JIS CR LF form
#   ascii-10m.lf.txt                the text's lines that are ASCII only
#   hwkana-10m.{sjis-crlf,euc-lf}.txt  half-width katakana: dictionary readings
#   PROVENANCE.txt, SHA256SUMS      where every byte came from, and the files' sums
# The packages are fetched with apt-get download (never installed) into $VELTO_CORPUS/debs,
# which later runs reuse. Needs apt-get, dpkg-deb, iconv, nkf, awk, sort, sha256sum.
set -euo pipefail

out=${VELTO_CORPUS:-/tmp/velto-corpus}
debs=$out/debs
work=$out/work
export LC_ALL=C.UTF-8
say() { echo "make-corpus: $*" >&2; }

# Prose, manual pages and a kana-kanji dictionary: three kinds of Japanese text with
# their own mix of kanji, kana, ASCII and symbols.
packages=(debian-reference-ja developers-reference-ja manpages-ja skkdic)

for tool in apt-get dpkg-deb iconv nkf awk sort sha256sum; do
  command -v "$tool" >/dev/null || { say "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
mkdir -p "$debs"
rm -rf "$work" && mkdir -p "$work/root"

for package in "${packages[@]}"; do
  if ! ls "$debs/${package}"_*.deb >/dev/null 2>&1; then
    say "fetching $package"
    (cd "$debs" && apt-get download -q "$package" >&2) || { say "cannot fetch $package (apt-get update?)"; exit 1; }
  fi
  dpkg-deb -x "$(ls "$debs/${package}"_*.deb | head -n1)" "$work/root"
done
root=$work/root

# One UTF-8 stream per source, LF line breaks, no control bytes but TAB.
controls() { LC_ALL=C tr -d '\000-\010\013-\037\177'; }
zcat "$root/usr/share/debian-reference/debian-reference.ja.txt.gz" | controls >"$work/prose1"
zcat "$root/usr/share/developers-reference/ja/developers-reference.txt.gz" | controls >"$work/prose2"
find "$root/usr/share/man/ja" -name '*.gz' | LC_ALL=C sort >"$work/pages"
{ xargs zcat <"$work/pages" | iconv -f UTF-8 -t UTF-8 -c || true; } | controls >"$work/man"
iconv -f EUC-JP -t UTF-8 "$root/usr/share/skk/SKK-JISYO.L" | controls >"$work/dict"
sources=(prose1 prose2 man dict)

# Interleaved in runs of 32 lines, each source's runs spread evenly over the whole, so
# every prefix (and so every size below) holds the same mix.
for s in "${sources[@]}"; do
  awk -v s="$s" -v runs="$(( ($(wc -l <"$work/$s") + 31) / 32 ))" \
    '{ printf "%.9f\t%s\t%09d\t%s\n", (int((NR - 1) / 32) + 0.5) / runs, s, NR, $0 }' "$work/$s"
done | LC_ALL=C sort -t$'\t' -k1,1 -k2,2 -k3,3 -S 512M | cut -f4- >"$work/mixed"

# Only what all three encodings hold: ASCII and JIS X 0208. Characters that Shift_JIS
# (as CP932) and EUC-JP name by different code points are given JIS X 0208's, the yen
# sign and overline the full-width forms (JIS X 0201's would leave ISO-2022-JP's
# ASCII); what is left outside is dropped.
sed -e 's/～/〜/g; s/－/−/g; s/∥/‖/g; s/￠/¢/g; s/￡/£/g; s/￢/¬/g; s/—/―/g; s/¥/￥/g; s/‾/￣/g' \
    -e 's/\xc2\xa0/ /g' "$work/mixed" >"$work/mapped"
{ iconv -f UTF-8 -t ISO-2022-JP -c "$work/mapped" || true; } | iconv -f ISO-2022-JP -t UTF-8 >"$work/text"
kept=$(wc -m <"$work/text")
before=$(wc -m <"$work/mapped")

# lines_for BYTES FILE EOL: how many lines of FILE, read again from the top as often as
# needed, first make BYTES with EOL bytes per line break.
lines_for() {
  LC_ALL=C awk -v want="$1" -v eol="$3" -v f="$2" 'BEGIN {
    while (1) {
      read = 0
      while ((getline line < f) > 0) { read = 1; n++; total += length(line) + eol; if (total >= want) { print n; exit } }
      close(f)
      if (!read) { print n + 0; exit }
    }
  }'
}
# take N FILE: the first N lines of FILE read again from the top as often as needed.
take() { awk -v n="$1" -v f="$2" 'BEGIN { while (k < n) { while (k < n && (getline line < f) > 0) { print line; k++ } close(f) } }'; }
crlf() { LC_ALL=C sed 's/$/\r/'; }

rm -f "$out"/ja-*.txt "$out"/ascii-*.txt "$out"/hwkana-*.txt
iconv -f UTF-8 -t CP932 "$work/text" >"$work/text.sjis"
mib=1048576
: >"$work/sizes"
for size in 1 10 100; do
  n=$(lines_for $((size * mib)) "$work/text.sjis" 2)
  take "$n" "$work/text" >"$work/cut"
  base=$out/ja-${size}m
  iconv -f UTF-8 -t CP932 "$work/cut" | crlf >"$base.sjis-crlf.txt"
  iconv -f UTF-8 -t CP932 "$work/cut" | LC_ALL=C tr '\n' '\r' >"$base.sjis-cr.txt"
  iconv -f UTF-8 -t EUC-JP "$work/cut" >"$base.euc-lf.txt"
  iconv -f UTF-8 -t ISO-2022-JP "$work/cut" | crlf >"$base.jis-crlf.txt"
  # nkf converts on its own tables: every form must give the EUC-JP form's bytes.
  for form in sjis-crlf sjis-cr jis-crlf; do
    nkf -e -Lu "$base.$form.txt" | cmp -s - "$base.euc-lf.txt" ||
      { say "ja-${size}m.$form.txt and ja-${size}m.euc-lf.txt hold different text"; exit 1; }
  done
  echo "ja-${size}m: $n lines" >>"$work/sizes"
done

LC_ALL=C grep -a -v $'[\x80-\xff]' "$work/text" >"$work/ascii" || true
take "$(lines_for $((10 * mib)) "$work/ascii" 1)" "$work/ascii" >"$out/ascii-10m.lf.txt"

# The dictionary's readings without okurigana (hiragana only), as half-width katakana,
# ten to a line like a list of names.
grep -oP '^[\x{3041}-\x{3096}ー]+(?= /)' "$work/dict" | nkf -W -w --katakana | nkf -W -w -Z4 |
  awk '{ line = (NR % 10 == 1 ? "" : line "､") $0 } NR % 10 == 0 { print line "｡" }' >"$work/kana"
iconv -f UTF-8 -t CP932 "$work/kana" >"$work/kana.sjis"
take "$(lines_for $((10 * mib)) "$work/kana.sjis" 2)" "$work/kana" >"$work/kana-cut"
iconv -f UTF-8 -t CP932 "$work/kana-cut" | crlf >"$out/hwkana-10m.sjis-crlf.txt"
iconv -f UTF-8 -t EUC-JP "$work/kana-cut" >"$out/hwkana-10m.euc-lf.txt"

{
  echo "Benchmark corpus made by bench/corpus/make-corpus.sh on $(date -u +%Y-%m-%d)"
  echo
  echo "Debian packages (apt-get download, unpacked with dpkg-deb; nothing installed):"
  for package in "${packages[@]}"; do
    deb=$(ls "$debs/${package}"_*.deb | head -n1)
    printf '  %-26s %-30s sha256 %s\n' "$package" "$(dpkg-deb -f "$deb" Version)" "$(sha256sum "$deb" | cut -d' ' -f1)"
  done
  echo
  echo "Text taken from them (UTF-8 after iconv where the file is EUC-JP):"
  printf '  prose1 %9d lines  debian-reference-ja usr/share/debian-reference/debian-reference.ja.txt.gz\n' "$(wc -l <"$work/prose1")"
  printf '  prose2 %9d lines  developers-reference-ja usr/share/developers-reference/ja/developers-reference.txt.gz\n' "$(wc -l <"$work/prose2")"
  printf '  man    %9d lines  manpages-ja usr/share/man/ja/**/*.gz, %d pages in name order (roff source)\n' "$(wc -l <"$work/man")" "$(wc -l <"$work/pages")"
  printf '  dict   %9d lines  skkdic usr/share/skk/SKK-JISYO.L (EUC-JP)\n' "$(wc -l <"$work/dict")"
  echo "  interleaved in runs of 32 lines, each source's runs spread evenly over the whole"
  echo
  echo "Kept to ASCII and JIS X 0208: $kept of $before characters (the rest dropped)."
  echo "CP932's own code points for ～ － ∥ ￠ ￡ ￢ — became JIS X 0208's, ¥ and ‾ the full-width forms."
  echo "The text is repeated from its start where a size needs more of it:"
  sed 's/^/  /' "$work/sizes"
  echo "ascii-10m.lf.txt: the ASCII-only lines of the same text."
  echo "hwkana-10m: skkdic's readings without okurigana, as half-width katakana (nkf -Z4), ten to a line;"
  echo "  $(LC_ALL=C tr -cd '\241-\337' <"$out/hwkana-10m.sjis-crlf.txt" | wc -c) of $(wc -c <"$out/hwkana-10m.sjis-crlf.txt") bytes of its Shift_JIS form are half-width katakana."
  echo
  echo "Check: nkf -e -Lu turns every ja-* form into its euc-lf twin byte for byte."
} >"$out/PROVENANCE.txt"
(cd "$out" && sha256sum ja-*.txt ascii-*.txt hwkana-*.txt >SHA256SUMS)
rm -rf "$work"
cat "$out/PROVENANCE.txt" >&2
