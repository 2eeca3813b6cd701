#!/usr/bin/env bash
# Start-up to a shown window: empty, with a 1 MiB and with a 100 MiB Japanese file
# (EUC-JP, LF, from the benchmark corpus), each run five times in the same session.
#   bench/startup/run.sh [BUILD_DIR] [BEFORE_BUILD_DIR]
# BEFORE_BUILD_DIR (another build, main's say) adds its open-to-idle rows beside.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
bench=$build/bench/startup/velto_startup_bench
before=${2:+$2/bench/startup/velto_startup_bench}
corpus=${VELTO_CORPUS:-/tmp/velto-corpus}
[ -f "$corpus/ja-100m.euc-lf.txt" ] || VELTO_CORPUS=$corpus bash "$root/bench/corpus/make-corpus.sh" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The limit is raised so that the 100 MiB file fits.
printf '[LastStatus]\nLimitText=536870912\n' > "$work/settings.ini"

run() {
  local label=$1; shift
  for i in 1 2 3 4 5; do
    cp "$work/settings.ini" "$work/s$i.ini"
    printf '%-22s run %d: ' "$label" "$i"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$work/s$i.ini" "$@"
  done
}
run "empty" 
run "1 MiB EUC-JP" "$corpus/ja-1m.euc-lf.txt"
run "100 MiB EUC-JP" "$corpus/ja-100m.euc-lf.txt"
ls -l "$corpus"/ja-1m.euc-lf.txt "$corpus"/ja-100m.euc-lf.txt | awk '{print $5, $9}'

# Open to idle beside gvim (when it is installed: apt-get install vim-gtk3), each
# 100 MiB form of the corpus, best of three runs, wall time of the whole process.
# The idle rule: a program is idle once the file's text is in it, its window is shown
# and painted and it waits for input. Velto's bench ends at its first idle moment
# after that (the event queue empty, the frame updated); gvim is given ":qa!" as
# typeahead, which it reads only when it first waits for a key, and so ends there.
# gvim gets the Japanese encodings Velto detects, and nothing of a user's setup.
gvim=$(command -v gvim || true)
if [ -z "$gvim" ]; then
  echo "(gvim is not installed: the open-to-idle comparison is left out)"
  exit 0
fi
echo
echo "== Open 100 MiB to idle: Velto beside gvim (best of 3, whole process; peak memory) =="
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/bench/startup/open_to_idle.sh" "$bench" "$gvim" "$corpus" "$work" $before
