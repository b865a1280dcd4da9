#!/usr/bin/env bash
# Builds everything and opens the console on the embedded demo database.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No screen: run under a virtual X server.
  exec xvfb-run -a "$BUILD/bin/quenta-console" "$@"
fi
exec "$BUILD/bin/quenta-console" "$@"
