#!/usr/bin/env bash
# Runs the edit-control benchmark over the Japanese corpus under Xvfb, then replace
# all through the real dialog beside gvim's :%s (replace_dialog.sh; gvim when it is
# installed: apt-get install vim-gtk3).
#   bench/edit/run.sh [build-dir [RUNS]]     (default: build, 3 runs of the dialog)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
corpus=${VELTO_CORPUS:-/tmp/velto-corpus}
if [ ! -f "$corpus/ja-100m.sjis-crlf.txt" ]; then
  VELTO_CORPUS=$corpus bash "$root/bench/corpus/make-corpus.sh"
fi
cmake --build "$build" --target velto_edit_bench velto -j3 >/dev/null
GDK_BACKEND=x11 NO_AT_BRIDGE=1 xvfb-run -a "$build/bench/edit/velto_edit_bench" \
  "$corpus/ja-1m.sjis-crlf.txt" "$corpus/ja-100m.sjis-crlf.txt"
echo
bash "$here/replace_dialog.sh" "$build" "${2:-3}"
