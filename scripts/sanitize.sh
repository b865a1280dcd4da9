#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer + UndefinedBehaviorSanitizer into build-asan/
# (or QUENTA_ASAN_BUILD_DIR) and runs every test there with leak detection on. Any report fails
# the test that caused it. scripts/lsan.supp lists the leaks of system libraries that are let
# through; project code must produce none.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_ASAN_BUILD_DIR:-$ROOT/build-asan}"

start=$(date +%s)
QUENTA_BUILD_DIR="$BUILD" QUENTA_EXTRA_PACKAGES="postgresql" \
  QUENTA_CMAKE_ARGS="-DQUENTA_SANITIZE=ON -DQUENTA_BUILD_BENCH=OFF" bash "$ROOT/scripts/setup.sh"
built=$(date +%s)

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

cd "$BUILD"
source "$ROOT/scripts/test_pg.sh"
use_test_pg

status=0
ctest --output-on-failure -j "$(nproc)" --timeout 1800 || status=$?
done_at=$(date +%s)
echo "sanitized build: $((built - start)) s, tests: $((done_at - built)) s"
exit $status
