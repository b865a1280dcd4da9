#!/usr/bin/env bash
# N console processes through the script driver on one database for SECONDS, then the check of
# the database against what each console reported (see tests/platform/many_consoles.cpp).
#   many_consoles.sh N SECONDS [--pg]
# --pg: on the PostgreSQL server QUENTA_TEST_PG names, or on a throwaway one started here.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"
n="${1:?N consoles}"
seconds="${2:?SECONDS}"
[ -f "$BUILD/build.ninja" ] || bash "$ROOT/scripts/setup.sh" >/dev/null
cmake --build "$BUILD" --target many_consoles >/dev/null
args=(--console "$BUILD/bin/quenta-console" --consoles "$n" --seconds "$seconds")
if [ "${3:-}" = "--pg" ]; then
  source "$ROOT/scripts/test_pg.sh"
  use_test_pg
  [ -n "${QUENTA_TEST_PG:-}" ] || { echo "many_consoles: no PostgreSQL server" >&2; exit 1; }
  args+=(--pg "$QUENTA_TEST_PG")
fi
"$BUILD/bin/many_consoles" "${args[@]}"
