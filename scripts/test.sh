#!/usr/bin/env bash
# Builds everything and runs every test; the services tests run against SQLite and against a
# throwaway PostgreSQL server (or the one QUENTA_TEST_PG names). Then the fuzzer's regression run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"
QUENTA_EXTRA_PACKAGES="postgresql" bash "$ROOT/scripts/setup.sh"
cd "$BUILD"

if [ -z "${QUENTA_TEST_PG:-}" ]; then
  PGDIR="$(mktemp -d -u "${TMPDIR:-/tmp}/quenta-pg.XXXXXX")"
  if conn="$(bash "$ROOT/scripts/pg_server.sh" start "$PGDIR")"; then
    trap 'bash "$ROOT/scripts/pg_server.sh" stop "$PGDIR"' EXIT
    export QUENTA_TEST_PG="$conn"
  else
    echo "warning: no PostgreSQL server could be started; its test cases are skipped" >&2
  fi
fi

ctest --output-on-failure -j "$(nproc)" --timeout 600 2>&1 | tee "$BUILD/ctest.log"

# The expression fuzzer replays its corpus and runs briefly from a fixed seed (its own clang build).
bash "$ROOT/scripts/fuzz.sh" ci
# ctest's summary once more, as the last line of the run
grep -E '^[0-9]+% tests passed' "$BUILD/ctest.log" | tail -n 1
