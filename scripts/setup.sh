#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (only when missing), then configures and
# builds incrementally into build/. Sourced by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libsqlite3-dev
  fonts-wqy-microhei xvfb xauth
  help2man dpkg-dev file desktop-file-utils
)
# test.sh adds the PostgreSQL server its tests start
read -r -a extra <<<"${QUENTA_EXTRA_PACKAGES:-}"
PACKAGES+=("${extra[@]}")

source "$ROOT/scripts/packages.sh"
install_missing_packages "${PACKAGES[@]}"

# Let clones in other folders share compiled objects: paths relative to the clone, and the
# compile folder (recorded in the debug information) left out of the cache key.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1

# QUENTA_CMAKE_ARGS: more options for a new build folder (sanitize.sh passes its own)
read -r -a cmake_args <<<"${QUENTA_CMAKE_ARGS:-}"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}"
fi
cmake --build "$BUILD" -j "$(nproc)"
