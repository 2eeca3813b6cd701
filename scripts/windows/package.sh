#!/usr/bin/env bash
# The Windows program's folder, its zip and its installer, from a cross-build:
#   package.sh BUILD     (BUILD as scripts/windows-test.sh makes it)
# cmake --install puts the folder together (velto.exe, velto-conv.exe, velto.htm,
# ja/, LICENSE, はじめにお読みください.txt); the zip holds it under Velto/ with UTF-8
# names flagged as such, which Explorer reads; makensis (Debian's nsis) makes the
# installer of the same files. Everything goes into BUILD/package/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
out=$build/package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
folder=$out/Velto
rm -rf "$out"
mkdir -p "$out"
cmake --install "$build" --prefix "$folder" >/dev/null

zip=$out/Velto-$version-windows-x64.zip
(cd "$out" && python3 -m zipfile -c "$zip" Velto)

# The installer's file list from the folder: each file installed and removed by name,
# the folders removed only when empty.
files=$out/files.nsh
{
    echo '!macro InstallFiles'
    (cd "$folder" && find . -type f | sed 's|^\./||' | sort) | while read -r path; do
        dir=$(dirname "$path")
        [ "$dir" = . ] && echo "  SetOutPath \"\$INSTDIR\"" || echo "  SetOutPath \"\$INSTDIR\\${dir//\//\\}\""
        echo "  File \"$folder/$path\""
    done
    echo '  SetOutPath "$INSTDIR"'
    echo '!macroend'
    echo '!macro RemoveFiles'
    (cd "$folder" && find . -type f | sed 's|^\./||' | sort) | while read -r path; do
        echo "  Delete \"\$INSTDIR\\${path//\//\\}\""
    done
    (cd "$folder" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r dir; do
        echo "  RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done
    echo '!macroend'
} > "$files"
setup=$out/Velto-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFOLDER="$folder" -DFILES="$files" -DOUTFILE="$setup" \
    -DICON="$root/res/icons/velto.ico" "$root/res/windows/velto.nsi" >/dev/null
echo "$zip"
echo "$setup"
