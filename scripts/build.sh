#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $TARVELO_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVELO_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  # Light optimisation and line-only debug information: a cold build on a small machine costs
  # about a third less than -O2 -g, and backtraces still name files and lines. CI reads no
  # backtrace, so it builds without debug information (the compile and the links cost less).
  debug="-g1"
  [ "${CI:-}" = "true" ] && debug="-g0"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $debug -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 $debug -DNDEBUG"
fi
cmake --build "$build" --parallel "${TARVELO_JOBS:-$(nproc)}" "$@"
