#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor: ./start.sh [FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
exec "$root/build/app/velto" "$@"
