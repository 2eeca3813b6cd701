#!/usr/bin/env bash
# Fails, naming the file and the include, when a source folder includes a header of a
# folder above it, or when a pure folder includes wx. The shared include root lets
# any folder include any header; this holds the layers:
#   app -> document -> editor -> platform -> bridge, fileio, convert, res -> codec
# and tools/ (velto-conv) over bridge, fileio and codec only. Tests, benchmarks and
# fuzz targets may include any layer.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=([codec]=0 [convert]=1 [fileio]=1 [bridge]=1 [res]=1 [platform]=2 [tools]=2 [editor]=3
                 [document]=4 [app]=5)
pure=" codec convert fileio bridge "

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi
faults=()
for f in "${files[@]}"; do
    folder=${f%%/*}
    [ -n "${rank[$folder]:-}" ] || continue
    while IFS= read -r line; do
        [[ $line =~ include[[:space:]]*[\"\<]([^\">]*) ]] || continue
        included=${BASH_REMATCH[1]}
        target=${included%%/*}
        if [ "$target" = wx ] && [[ $pure == *" $folder "* ]]; then
            faults+=("$f: $included (a pure folder includes no wx)")
        elif [ "$target" != "$included" ] && [ -n "${rank[$target]:-}" ] &&
            { [ "${rank[$target]}" -gt "${rank[$folder]}" ] ||
                { [ "$folder" = tools ] && [ "$target" != tools ] && [ "${rank[$target]}" -ge "${rank[platform]}" ]; }; }; then
            faults+=("$f: $included ($target/ is above $folder/)")
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$f" || true)
done
if [ ${#faults[@]} -gt 0 ]; then
    printf 'check-layers: includes that run up the layers:\n' >&2
    printf '  %s\n' "${faults[@]}" >&2
    exit 1
fi
echo "check-layers: ${#files[@]} files include only their own layer and those below it"
