#!/usr/bin/env bash
# Builds everything and runs every test; the services tests run against SQLite and against a
# throwaway PostgreSQL server (or the one QUENTA_TEST_PG names). Then the fuzzer's regression run
# and the Debian package's test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"
QUENTA_EXTRA_PACKAGES="postgresql" bash "$ROOT/scripts/setup.sh"
cd "$BUILD"

source "$ROOT/scripts/test_pg.sh"
use_test_pg

ctest --output-on-failure -j "$(nproc)" --timeout 600 2>&1 | tee "$BUILD/ctest.log"

# The expression fuzzer replays its corpus and runs briefly from a fixed seed (its own clang build).
bash "$ROOT/scripts/fuzz.sh" ci
# The Debian package, unpacked into a temporary root, runs the self-test and a script.
bash "$ROOT/scripts/package_test.sh"
# ctest's summary once more, as the last line of the run
grep -E '^[0-9]+% tests passed' "$BUILD/ctest.log" | tail -n 1
