#!/usr/bin/env bash
# scripts/deps.sh on a machine that already has every package it lists must not go to the
# package network: apt-get (and sudo) come first on PATH as fakes that fail the test when
# called. Every listed name must be one dpkg knows as installed; a name only another package
# provides is reported by name.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
falsos="$(mktemp -d)"
trap 'rm -rf "$falsos"' EXIT
for programa in apt-get apt sudo; do
  cat >"$falsos/$programa" <<FAKE
#!/bin/sh
echo "$programa \$* was called" >>"$falsos/llamadas"
exit 97
FAKE
  chmod +x "$falsos/$programa"
done

# Which listed names dpkg does not have installed (the list is read from the script itself).
faltan=()
while read -r p; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done < <(sed -n '/^PACKAGES=(/,/^)/p' "$root/scripts/deps.sh" | sed '1d;$d' | tr -s ' ' '\n' | sed '/^$/d')
if [ ${#faltan[@]} -ne 0 ]; then
  echo "not installed on this machine (or not a real package name): ${faltan[*]}"
  exit 1
fi

PATH="$falsos:$PATH" "$root/scripts/deps.sh"
estado=$?
if [ -e "$falsos/llamadas" ]; then
  echo "deps.sh went to the package network:"; cat "$falsos/llamadas"
  exit 1
fi
[ $estado -eq 0 ] || { echo "deps.sh failed with $estado"; exit 1; }
echo "deps.sh: every package present, no network"
