#!/usr/bin/env bash
# Builds everything and runs every test through ctest, with a throw-away PostgreSQL server
# (its own data folder, listening only on a Unix socket in that folder) for the database tests.
# It prints how long the build and the tests took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVELO_BUILD_DIR:-$root/build}"
# The package installation is not part of the build's time.
"$root/scripts/deps.sh"
inicio_build=$SECONDS
"$root/scripts/build.sh"
tiempo_build=$((SECONDS - inicio_build))

export QT_QPA_PLATFORM=offscreen
pgbin=/usr/lib/postgresql/15/bin
pgdir=""
stop_postgres() {
  if [ -n "$pgdir" ]; then
    as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$pgdir"
  fi
}
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
trap stop_postgres EXIT

inicio_tests=$SECONDS
if [ -x "$pgbin/initdb" ]; then
  # The server's files are kept in memory when the machine has room there, as the tests' own
  # files are (tests/support/TestMain.cpp): the tests make, empty and drop thousands of tables,
  # and on a disk's file system every file made or removed for them goes through its journal
  # (about a tenth of the server's processor time).
  pgbase=/tmp
  if [ -d /dev/shm ] && [ -w /dev/shm ] &&
     [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge $((4 * 1024 * 1024)) ]; then
    pgbase=/dev/shm
  fi
  pgdir="$(mktemp -d "$pgbase/tarvelo-pg.XXXXXX")"
  pguser="$(id -un)"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$pgdir"; pguser=postgres; fi
  chmod 700 "$pgdir"
  # The server lives for this run only: nothing it writes has to survive a crash, so it keeps
  # no crash-safe log beyond what the engine itself needs (the tests make and drop thousands of
  # tables, and the log of that work was a good part of the server's time).
  # No autovacuum either: each test program's database lives for that program only, and the
  # workers' rounds over its thousands of new tables were work no test waits for (nor should a
  # plan change because a worker happened to analyse a test's table halfway through it).
  pgopts="-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c wal_level=minimal -c max_wal_senders=0"
  pgopts="$pgopts -c autovacuum=off"
  as_pg "$pgbin/initdb" -D "$pgdir/data" -A trust -U "$pguser" --lc-collate=C --lc-ctype=C.UTF-8 -E UTF8 >"$pgdir/initdb.log" 2>&1
  as_pg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
    -o "-k $pgdir -c listen_addresses='' -p 54329 -c max_connections=200 $pgopts" start >/dev/null
  as_pg "$pgbin/createdb" -h "$pgdir" -p 54329 -U "$pguser" tarvelo_test
  as_pg "$pgbin/psql" -q -h "$pgdir" -p 54329 -U "$pguser" -d tarvelo_test -c 'CREATE EXTENSION IF NOT EXISTS citext'
  export TARVELO_TEST_PG_HOST="$pgdir" TARVELO_TEST_PG_PORT=54329 \
         TARVELO_TEST_PG_USER="$pguser" TARVELO_TEST_PG_DB=tarvelo_test
fi

cd "$build"
estado=0
ctest --output-on-failure --parallel "${TARVELO_JOBS:-$(nproc)}" "$@" || estado=$?
echo "Build: ${tiempo_build} s; tests: $((SECONDS - inicio_tests)) s (${TARVELO_JOBS:-$(nproc)} jobs)"
exit $estado
