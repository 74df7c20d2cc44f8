#!/usr/bin/env bash
# Where a cold build and the tests spend their time.
#
#   scripts/build-profile.sh [jobs]
#
# Builds the whole tree from nothing in build-profile/ (compiler cache off, the flags CI uses),
# runs the tests there, and reports: the build's wall and CPU time, the compile time per library
# and test program, the ten most expensive compile steps (from ninja's log: each step's own
# duration, so the figures hold best on an otherwise idle machine), and each ctest entry's time.
# Pin it to two cores as a small CI machine would be: taskset -c 0,1 scripts/build-profile.sh 2
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-profile"
jobs="${1:-$(nproc)}"
"$root/scripts/deps.sh"
rm -rf "$build"
export CCACHE_DISABLE=1
inicio=$SECONDS
CI=true TARVELO_BUILD_DIR="$build" TARVELO_JOBS="$jobs" bash -c "time '$root/scripts/build.sh'" \
  2> "$build.time" >/dev/null || { cat "$build.time"; exit 1; }
echo "Cold build: $((SECONDS - inicio)) s wall with $jobs jobs ($(grep -E '^(user|sys)' "$build.time" | tr '\n' ' '))"

python3 - "$build/.ninja_log" <<'EOF'
import collections, re, sys
# A step with several outputs (moc's timestamp and its mocs_compilation.cpp, a link and its
# by-products) has a line for each: count it once, under the output that names it best.
steps = {}
for line in open(sys.argv[1]):
    if line.startswith("#"):
        continue
    start, end, _, out, command_hash = line.rstrip("\n").split("\t")
    steps[out] = (int(start), int(end), command_hash)
unicos = {}
for out, clave in steps.items():
    if clave not in unicos or out.endswith(".o"):
        unicos[clave] = out
por_objetivo = collections.Counter()
por_etapa = collections.Counter()
duracion = {}
for (start, end, _), out in unicos.items():
    s = (end - start) / 1000.0
    duracion[out] = s
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", out)
    objetivo = m.group(1) if m else "(links and generators)"
    por_objetivo[objetivo] += s
    if out.endswith((".gch", ".pch")):
        etapa = "precompiled headers"
    elif "_autogen" in out:
        etapa = "moc (running it and compiling its output)"
    elif not out.endswith(".o"):
        etapa = "links and generators"
    elif objetivo.startswith(("test_", "tv_testsupport")):
        etapa = "test programs"
    else:
        etapa = "libraries and the program"
    por_etapa[etapa] += s
total = sum(duracion.values())
print(f"Sum of the steps: {total:.0f} CPU-seconds ({total / 60:.1f} CPU-minutes)")
print("Per stage (CPU-seconds):")
for etapa, s in por_etapa.most_common():
    print(f"  {s:7.0f}  {etapa}")
print("Per library or program (CPU-minutes):")
for nombre, s in por_objetivo.most_common():
    print(f"  {s / 60:7.2f}  {nombre}")
print("The ten most expensive steps (seconds):")
for out, s in sorted(duracion.items(), key=lambda x: -x[1])[:10]:
    print(f"  {s:7.1f}  {out}")
EOF

echo "Tests ($jobs at a time):"
TARVELO_BUILD_DIR="$build" TARVELO_JOBS="$jobs" bash "$root/scripts/test.sh" 2>&1 |
  grep -E 'Test +#|Build:|tests passed' | sed -E 's/^ *[0-9]+\/[0-9]+ //' | sort -t: -k2
