#!/usr/bin/env bash
# Times the console from process start until the navigator shows and until the first function
# is hosted, with its peak memory, on the demo database, on two with 100k generated tree
# records below the function's folder: "large" in 20 folders of 20 folders, "flat" in folders of
# 1,000 directly below it (opening the folder loads them all), and on one with a million: "deep",
# in 100 folders of 100 folders. Each case runs RUNS times (default 5); the median is printed.
# The million-record database is made once and kept in the build folder (it takes minutes).
#   bash scripts/startup_timing.sh [RUNS]
# QUENTA_CONSOLE names another console to time (an older build, say) on the same databases.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"
RUNS="${1:-5}"
bash "$ROOT/scripts/setup.sh" >/dev/null
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen
EXE="${QUENTA_CONSOLE:-$BUILD/bin/quenta-console}"
FUNCTION='Z/5合并报表\数据查询\股权关系查询'

QUENTA_DB="$WORK/demo.sqlite" timeout 60 "$EXE" --create-demo --timing --accept-period --func 64500101 >/dev/null 2>&1
LARGE="$BUILD/large-100k.sqlite"
FLAT="$BUILD/flat-100k.sqlite"
DEEP="$BUILD/deep-1m.sqlite"
[ -f "$LARGE" ] || "$BUILD/bin/make_large_database" "$LARGE" 100000 >/dev/null
[ -f "$FLAT" ] || "$BUILD/bin/make_large_database" "$FLAT" 100000 --flat >/dev/null
[ -f "$DEEP" ] || "$BUILD/bin/make_large_database" "$DEEP" 1000000 --deep >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/.*\"$1\":\([-0-9.]*\).*/\1/p"; }

printf '%-10s %-22s %10s %12s\n' database milestone seconds 'peak MiB'
for db in demo large flat deep; do
  file="$WORK/demo.sqlite"
  [ "$db" = large ] && file="$LARGE"
  [ "$db" = flat ] && file="$FLAT"
  [ "$db" = deep ] && file="$DEEP"
  : >"$WORK/runs"
  for _ in $(seq "$RUNS"); do
    QUENTA_DB="$file" timeout 120 "$EXE" --accept-period --func 64500101 --select "$FUNCTION" --timing 2>/dev/null \
      | grep navigatorShownSeconds >>"$WORK/runs"
  done
  for m in navigatorShown functionHosted; do
    s=$(field "${m}Seconds" <"$WORK/runs" | median)
    k=$(field "${m}PeakKiB" <"$WORK/runs" | median)
    printf '%-10s %-22s %10s %12s\n' "$db" "$m" "$s" "$(awk -v k="$k" 'BEGIN { printf "%.1f", k / 1024 }')"
  done
done
