#!/usr/bin/env bash
# Makes ja_JP.UTF-8 available to the tests that read text in a Japanese locale:
# generated once into the cache named by the first argument, which the tests name
# in LOCPATH. No root needed, nothing system-wide.
set -euo pipefail
cache=$1
[ -e "$cache/ja_JP.UTF-8/LC_CTYPE" ] && exit 0
mkdir -p "$cache"
# localedef reports warnings of Debian's own ja_JP source with status 1.
localedef -i ja_JP -f UTF-8 "$cache/ja_JP.UTF-8" || true
[ -e "$cache/ja_JP.UTF-8/LC_CTYPE" ] || { echo "cannot generate ja_JP.UTF-8 (Debian's locales package)" >&2; exit 1; }
