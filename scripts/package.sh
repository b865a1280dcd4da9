#!/usr/bin/env bash
# Builds (incrementally, as setup.sh does) and makes the Debian package
# build/quenta_<version>_<architecture>.deb (the only one there afterwards); prints its path.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
cd "$BUILD"
rm -f quenta_*.deb
cpack -G DEB >"$BUILD/cpack.log" 2>&1 || { cat "$BUILD/cpack.log"; exit 1; }
ls "$BUILD"/quenta_*.deb
