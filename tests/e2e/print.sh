#!/usr/bin/env bash
# Printing as a person without a printer does it: a three-page Japanese text, word
# wrap on, Ctrl+P, "Print to File" chosen in the GTK print dialog by keys; the PDF
# must have three pages holding the whole text in a Japanese font. Then the print
# preview and the about box by their menu mnemonics. With VELTO_SHOTS_DIR set, the
# screens and the PDF's pages are kept there as PNG.
source "$(dirname "$0")/desktop.sh"
velto=$(realpath "$1")
desktop_start
desktop_japanese
shots=${VELTO_SHOTS_DIR:-}
shot() { [ -z "$shots" ] || screenshot "$shots/$1"; }


# 100 numbered lines and one line three times wider than the paper, in Shift_JIS:
# three pages in the editor's font, which is set here so that the pages do not
# depend on the desktop's default face.
mkdir -p "$HOME/.config/Velto"
printf '[LastStatus]\nFontName=Noto Sans Mono CJK JP\nFontSize=-16\n' > "$HOME/.config/Velto/Velto.conf"
text=$HOME/neko.txt
for i in $(seq 1 100); do
    if [ "$i" -eq 5 ]; then
        line="長い行："
        for _ in 1 2 3; do line+="どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。"; done
        printf '%s\r\n' "$line"
    else
        printf '第%03d行　吾輩は猫である。名前はまだ無い。\r\n' "$i"
    fi
done | iconv -f UTF-8 -t CP932 > "$text"

# The printer writes its file into the current folder.
cd "$HOME"
velto_start "$text"
wait_window 'neko.txt'
keys alt+o w                 # 書式 → 右端で折り返す
keys ctrl+p
wait_window '^(Print|印刷)$'
keys Down                    # the printer list: "Print to File", writing a PDF into ~
sleep 0.5
keys alt+p                   # Print
# GTK names the file in the desktop's language (output.pdf, 出力.pdf, ...).
pdf=""
for _ in $(seq 1 50); do
    for candidate in "$HOME"/*.pdf; do
        pdfinfo "$candidate" >/dev/null 2>&1 && pdf=$candidate
    done
    [ -n "$pdf" ] && break
    sleep 0.2
done
pages=$(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ {print $2}' || true)
[ "$pages" = 3 ] || fail "the PDF has '${pages:-no}' pages, not 3"
pdffonts "$pdf" | grep -q CJK || fail "no Japanese font in the PDF"
# Every numbered line once, in order, page 1 from the first and page 3 to the last;
# the wide line whole (wrapped, not cut), on page 1.
numbers=$(pdftotext "$pdf" - | grep -o '第[0-9]\{3\}行' | tr -d '第行' | tr '\n' ' ')
expected=$(seq -f '%03g' 1 100 | grep -v '^005$' | tr '\n' ' ')
[ "$numbers" = "$expected" ] || fail "the PDF's lines are not the text's lines: $numbers"
pdftotext -f 1 -l 1 "$pdf" - | grep -q '第001行' || fail "page 1 does not hold the first line"
pdftotext -f 3 -l 3 "$pdf" - | grep -q '第100行' || fail "page 3 does not hold the last line"
wide=$(pdftotext -f 1 -l 1 "$pdf" - | tr -d ' \n' | grep -o '記憶している。' | wc -l)
[ "$wide" = 3 ] || fail "the wide line is not whole on page 1 ($wide of 3 sentences)"
[ -z "$shots" ] || pdftoppm -r 50 -png "$pdf" "$shots/print-pdf-page"

keys alt+f v                 # ファイル → 印刷プレビュー
wait_window '^印刷プレビュー$'
shot print-preview.png
keys alt+c                   # 閉じる
wait_window 'neko.txt'

keys alt+h a                 # ヘルプ → バージョン情報
wait_window '^Veltoのバージョン情報$'
shot about-box.png
keys Return
wait_window 'neko.txt'
keys alt+f x
wait_exit
echo "$e2e_name: three pages printed to PDF; preview and about box shown"
