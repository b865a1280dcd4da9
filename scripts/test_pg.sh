# Sourced by test.sh and sanitize.sh: unless QUENTA_TEST_PG names a server, starts a throwaway
# PostgreSQL server for the services tests and stops it when the calling script ends.
use_test_pg() {
  [ -n "${QUENTA_TEST_PG:-}" ] && return 0
  PGDIR="$(mktemp -d -u "${TMPDIR:-/tmp}/quenta-pg.XXXXXX")"
  local conn
  if conn="$(bash "$ROOT/scripts/pg_server.sh" start "$PGDIR")"; then
    trap 'bash "$ROOT/scripts/pg_server.sh" stop "$PGDIR"' EXIT
    export QUENTA_TEST_PG="$conn"
  else
    echo "warning: no PostgreSQL server could be started; its test cases are skipped" >&2
  fi
}
