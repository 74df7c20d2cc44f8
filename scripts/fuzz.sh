#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer and UBSan) in their
# own build folder and runs each in turn for the given time.
#
#   scripts/fuzz.sh [seconds per target, default 300] [target ...]
#
# Each target starts from its seed corpus (fuzz/corpus/<target>) and keeps what it learns in
# build-fuzz/corpus/<target>; a crashing input is written to build-fuzz/crashes/<target>/ and
# makes the script fail (turn it into a regression test, then add it to the seed corpus).
# TARVELO_JOBS sets the build's parallel jobs and how many targets run at a time (default 3).
# The readers of filters and statements take inputs up to 64 KB, so that nesting deep enough to
# exhaust the stack is within reach.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVELO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-300}"
shift || true
targets=("$@")
# By default every target of fuzz/ (one source fuzz/fuzz_*.cpp each), so a new one is never left out.
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
"$root/scripts/deps.sh"
command -v clang++ >/dev/null || { echo "fuzz.sh needs clang (apt-get install clang)" >&2; exit 2; }

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
  # As the main build: light optimisation, line-only debug information (none in CI, which reads
  # no backtrace and pays for every byte of it in the compile and the links).
  debug="-g1"
  [ "${CI:-}" = "true" ] && debug="-g0"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELO_FUZZ=ON -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $debug -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 $debug -DNDEBUG"
fi
cmake --build "$build" --parallel "${TARVELO_JOBS:-3}" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
declare -A max_len=([fuzz_translator]=65536 [fuzz_filter]=65536)
# CI's log keeps each target's start and final figures, not every input that found something new.
quiet=()
[ "${CI:-}" = "true" ] && quiet=(-verbosity=0)
# The targets run side by side, as many at a time as the build's jobs: each is one process on one
# core for the given time, so on a machine of n cores n at a time is the same fuzzing in 1/n of
# the wall time. Each target's output is kept apart and shown whole, in the targets' order.
run_target() {
  local t="$1" corpus="$build/corpus/$1" crashes="$build/crashes/$1"
  mkdir -p "$corpus" "$crashes"
  local limit=()
  [ -z "${max_len[$t]:-}" ] || limit=(-max_len="${max_len[$t]}")
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 "${limit[@]}" "${quiet[@]}" \
      -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "$root/fuzz/corpus/$t"
}
logs="$build/logs"
mkdir -p "$logs"
at_once="${TARVELO_JOBS:-3}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
  rm -f "$logs/$t.status"
  (if run_target "$t" >"$logs/$t.log" 2>&1; then echo 0; else echo $?; fi >"$logs/$t.status") &
done
wait
failed=()
for t in "${targets[@]}"; do
  echo "== $t: ${seconds}s"
  cat "$logs/$t.log"
  [ "$(cat "$logs/$t.status" 2>/dev/null)" = 0 ] || failed+=("$t")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $build/crashes)" >&2
  exit 1
fi
echo "No findings."
