#!/usr/bin/env bash
# Fuzzes the record set's filter, sort and Find engine (fuzz/recordset_fuzz.cpp) with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, built with clang into build-fuzz/ (or
# QUENTA_FUZZ_BUILD_DIR).
#   fuzz.sh [seconds]   replays the committed corpus (fuzz/corpus/recordset), then explores for
#                       that long (default 600); new inputs go to build-fuzz/corpus, a crashing
#                       input to build-fuzz/artifacts/
#   fuzz.sh 0           replays the corpus only
#   fuzz.sh ci          replays the corpus, then a seeded run of QUENTA_FUZZ_RUNS inputs (default
#                       2000, at most 60 s): what scripts/test.sh runs after the tests
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
MODE="${1:-600}"

PACKAGES=(clang libclang-rt-14-dev cmake ninja-build ccache)
source "$ROOT/scripts/packages.sh"
install_missing_packages "${PACKAGES[@]}"

export CCACHE_BASEDIR="$ROOT"
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENTA_FUZZ=ON -DQUENTA_WITH_QT=OFF -DQUENTA_BUILD_TESTS=OFF -DQUENTA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target recordset_fuzz

FUZZER="$BUILD/bin/recordset_fuzz"
SEEDS="$ROOT/fuzz/corpus/recordset"
mkdir -p "$BUILD/corpus" "$BUILD/artifacts"
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Inputs up to 128 KB, so that texts reach the nesting limit many times over.
ARGS=(-max_len=131072 -timeout=20 -dict="$ROOT/fuzz/recordset.dict" -artifact_prefix="$BUILD/artifacts/")

echo "Replaying $(ls "$SEEDS" | wc -l) corpus inputs"
"$FUZZER" "${ARGS[@]}" -runs=0 "$SEEDS"
case "$MODE" in
  0) ;;
  ci)
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    "$FUZZER" "${ARGS[@]}" -seed=1 -runs="${QUENTA_FUZZ_RUNS:-2000}" -max_total_time=60 -print_final_stats=1 "$scratch" "$SEEDS" ;;
  *)
    "$FUZZER" "${ARGS[@]}" -max_total_time="$MODE" -print_final_stats=1 "$BUILD/corpus" "$SEEDS" ;;
esac
