#!/usr/bin/env bash
# Regenerates the pictures of the README: the console itself, offscreen, on a fresh copy of the
# demo database, with the navigator open and a folder of the first scheme selected.
#     bash scripts/screenshots.sh            # builds what is missing first
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"

EXE="$BUILD/bin/quenta-console"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Each language gets its own database and settings, so nothing of one run leaks into the next.
# The settings hold what a user chose last time: the first scheme type, a fixed report date
# (so the pictures do not change with the day they are made).
shot() {
  local lang="$1" select="$2" out="$3"
  mkdir -p "$WORK/$lang/config/Quenta"
  printf '[ControlPanel]\nCycleID=1\nFrameworkID=1\nLastDate=2024-09-30\n' >"$WORK/$lang/config/Quenta/CR.conf"
  XDG_DATA_HOME="$WORK/$lang/data" XDG_CONFIG_HOME="$WORK/$lang/config" \
    QT_QPA_PLATFORM=offscreen QUENTA_DB="$WORK/$lang.sqlite" \
    "$EXE" --create-demo --lang "$lang" --func 64500101 --accept-period \
    --select "$select" --screenshot "$out"
  echo "wrote $out"
}

shot CHS 'Z/5合并报表\方案报表\合并准备' "$ROOT/docs/navigator-chs.png"
shot EN 'Z/5 Consolidated Statements\Scheme Reports\Consolidation Preparation' "$ROOT/docs/navigator-en.png"
# A function node of the first scheme: the pane shows the stand-in of another subsystem's function.
shot CHS 'Z/5合并报表\方案报表\报表数据\报表项目' "$ROOT/docs/stand-in-chs.png"
shot EN 'Z/5 Consolidated Statements\Scheme Reports\Report Data\Report Items' "$ROOT/docs/stand-in-en.png"
