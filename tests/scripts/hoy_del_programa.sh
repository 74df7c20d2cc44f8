#!/usr/bin/env bash
# The program takes today's date from Reloj::Hoy() alone, the one clock the tests fix for their
# whole run: a window that read the system's date again would give a test another day than
# its data when the run crosses midnight. Fails naming every other place that reads it.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
otros="$(grep -rnE 'QDate::currentDate[[:space:]]*\(' "$root/src" --include='*.cpp' --include='*.h' |
         grep -v "^$root/src/platform/base/Reloj.cpp:")"
if [ -n "$otros" ]; then
  echo "today's date read outside Reloj::Hoy():"
  echo "$otros"
  exit 1
fi
