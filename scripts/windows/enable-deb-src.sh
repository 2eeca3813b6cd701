#!/usr/bin/env bash
# Makes Debian's source packages reachable through the machine's own package
# sources: each deb822 file under /etc/apt/sources.list.d that offers Debian's
# "main" gets a deb-src twin, and each "deb" line of /etc/apt/sources.list a
# "deb-src" line, in /etc/apt/sources.list.d/velto-deb-src.*. No mirror is named here.
set -euo pipefail
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt-get source --print-uris -qq wxwidgets3.2 >/dev/null 2>&1 && exit 0

parts=/etc/apt/sources.list.d
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for f in "$parts"/*.sources; do
    [ -e "$f" ] || continue
    case $f in *velto-deb-src*) continue ;; esac
    grep -qi '^Components:.*\bmain\b' "$f" || continue
    grep -qi '^URIs:.*debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/I' "$f" >>"$tmp/velto-deb-src.sources"
    echo >>"$tmp/velto-deb-src.sources"
done
if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list >"$tmp/velto-deb-src.list"
fi
for f in "$tmp"/*; do
    [ -s "$f" ] && $sudo install -m 0644 "$f" "$parts/$(basename "$f")"
done
$sudo apt-get update -qq
