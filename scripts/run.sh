#!/usr/bin/env bash
# Builds the program and starts it on its embedded default: a data folder of SQLite
# databases (~/.local/share/Tarvelo unless the configuration file says otherwise),
# created on first start. Arguments are passed to the program (U=, P=, I=, T=).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVELO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target tarvelo
exec "$build/src/tarvelo" "$@"
