#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UBSan (-fsanitize=address,undefined) in its own
# build folder and runs the tests there, with the throw-away PostgreSQL server of test.sh. Any
# report of either sanitizer fails the test program that caused it.
#
#   scripts/sanitize.sh [ctest arguments, e.g. -R 'test_(platform|core)_']
#
# TARVELO_JOBS sets the parallel build jobs and tests (default: the number of processors).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export TARVELO_BUILD_DIR="${TARVELO_ASAN_BUILD_DIR:-$root/build-asan}"
"$root/scripts/deps.sh"

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$TARVELO_BUILD_DIR/build.ninja" ]; then
  # Sanitized programs are several times slower: longer deadlines per test and per program.
  cmake -S "$root" -B "$TARVELO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DTARVELO_TEST_TIMEOUT=1800 \
    -DTARVELO_TEST_CXX=
fi
# Leaks are not checked: Qt and the system libraries keep allocations until exit by design.
# The sized-delete check is off: QtWebEngine's bundled browser engine frees some of its own
# objects through a type of another size (reported inside libQt6WebEngineCore, not in ours).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0:new_delete_type_mismatch=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TARVELO_TEST_DEADLINE="${TARVELO_TEST_DEADLINE:-600}"
exec "$root/scripts/test.sh" "$@"
