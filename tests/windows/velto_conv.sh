#!/usr/bin/env bash
# velto-conv.exe under wine: standard streams in binary, Japanese file names on the
# command line, wildcards expanded, messages in a console, a new output file and the
# replacement of an old one, detection of each format, a large input read through the mapping and one that fills its last
# page exactly (read instead), and the failure of a missing input.
set -euo pipefail
conv=$1
wine_run=$(cd "$(dirname "$0")/../../scripts/windows" && pwd)/wine-run.sh
fail() { echo "velto_conv: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
run() { VELTO_WINE_TIMEOUT=60 "$wine_run" "$conv" "$@"; }
same() { cmp -s "$1" "$2" || fail "$1 differs from $2: $(od -An -tx1 "$1" | head -c 200)"; }

printf '\xa4\xa2\xa4\xa4\nabc\n' > euc.txt                 # あい / abc, Unix
printf '\x82\xa0\x82\xa2\r\nabc\r\n' > sjis.txt              # Windows
printf '\x1b$B$"$$\x1b(B\r\nabc\r\n' > jis.txt               # Network
printf '\x82\xa0\x82\xa2\rabc\r' > mac.txt                   # Mac

# Through the standard streams: no CR LF made of the LF, no LF lost.
run --to windows < euc.txt > out.txt
same out.txt sjis.txt
run --to unix - < sjis.txt > out.txt
same out.txt euc.txt

# Japanese names on the command line, a new file and then its replacement.
cp euc.txt 'メモ.txt'
run --to network -o '出力.txt' 'メモ.txt'
same '出力.txt' jis.txt
run --to mac -o '出力.txt' 'メモ.txt'
same '出力.txt' mac.txt
[ -z "$(ls -A | grep '^\.velto-' || true)" ] || fail "a temporary file was left: $(ls -A)"

# Detection of each format, several files at once.
run --detect --allow-mac sjis.txt euc.txt jis.txt mac.txt | tr -d '\r' > detected.txt
printf 'sjis.txt: %s\neuc.txt: %s\njis.txt: %s\nmac.txt: %s\n' \
    "$(run --detect sjis.txt | tr -d '\r')" "$(run --detect euc.txt | tr -d '\r')" \
    "$(run --detect jis.txt | tr -d '\r')" "$(run --detect --allow-mac mac.txt | tr -d '\r')" > expected.txt
same detected.txt expected.txt
[ "$(wc -l < detected.txt)" = 4 ] && [ "$(sort -u detected.txt | cut -d' ' -f2- | sort -u | wc -l)" = 4 ] ||
    fail "four formats were not told apart: $(cat detected.txt)"

# Wildcards, which the command line leaves to the program: each match is a file,
# in the folder's order, and a pattern that matches nothing is a name like another.
mkdir -p many
cp sjis.txt many/a.dat
cp euc.txt many/b.dat
cd many
run --detect '*.dat' | tr -d '\r' > ../detected.txt
cd ..
printf 'a.dat: %s\nb.dat: %s\n' "$(run --detect sjis.txt | tr -d '\r')" "$(run --detect euc.txt | tr -d '\r')" \
    > expected.txt
same detected.txt expected.txt
status=0
run --detect 'none*.dat' 2> err.txt || status=$?
[ "$status" = 1 ] && grep -q 'cannot read none\*\.dat' err.txt || fail "an unmatched pattern: $status $(cat err.txt)"

# In a console (wine makes one of a terminal, here script's): the message in the
# console's own characters, and its code page as the program found it.
inner="$(printf '%q' "$wine_run") cmd /c \"chcp & $conv --detect 無い.txt & chcp\""
console=$(VELTO_WINE_TIMEOUT=60 timeout 90 script -qec "$inner" /dev/null | tr -d '\r' |
    sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | grep -v '^$')
[ "$(grep -c ': 932$' <<<"$console")" = 2 ] || fail "the console's code page changed: $console"
grep -q 'cannot read 無い\.txt' <<<"$console" || fail "the message was garbled in the console: $console"

# Large inputs: 10-byte lines, 150001 of them (mapped, a partial last page) and
# 122880 (1228800 bytes: the last page full, read into a buffer).
for lines in 150001 122880; do
    yes $'\xa4\xa2\xa4\xa2\xa4\xa2abc' | head -n "$lines" > big-euc.txt || true
    yes $'\x82\xa0\x82\xa0\x82\xa0abc\r' | head -n "$lines" > big-sjis.txt || true
    run --to windows -o big-out.txt big-euc.txt
    same big-out.txt big-sjis.txt
done

# A missing input: status 1 and the reason, nothing written.
status=0
run --to unix -o none.txt missing.txt 2> err.txt || status=$?
[ "$status" = 1 ] || fail "a missing input gave status $status"
grep -q 'cannot read missing.txt' err.txt || fail "no reason given: $(cat err.txt)"
[ ! -e none.txt ] || fail "an output was written for a missing input"
echo "velto_conv: passed"
