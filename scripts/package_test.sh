#!/usr/bin/env bash
# Makes the Debian package and tries it as an installed program: unpacked into a temporary root
# with dpkg -x, its console runs the self-test and a script with nothing of the source or build
# folder on its paths. Any failure ends with a non-zero status. Usage: package_test.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUENTA_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/package.sh"
deb="$(ls "$BUILD"/quenta_*.deb)"
version="$(sed -n 's/^project(Quenta VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
[ "$(basename "$deb")" = "quenta_${version}_$(dpkg --print-architecture).deb" ] \
  || { echo "package: unexpected file name $deb" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

dpkg -x "$deb" "$work/root"
usr="$work/root/usr"
for f in bin/quenta-console lib/quenta/libQuenta.so share/man/man1/quenta-console.1.gz \
         share/applications/quenta-console.desktop share/icons/hicolor/scalable/apps/quenta-console.svg \
         share/quenta/demo/quenta-demo.json share/quenta/help/index.html \
         share/quenta/translations/TRO_en.qm share/quenta/translations/console_en.qm; do
  [ -s "$usr/$f" ] || fail "the package has no /usr/$f"
done
desktop-file-validate "$usr/share/applications/quenta-console.desktop" || fail "the desktop entry is not valid"
zcat "$usr/share/man/man1/quenta-console.1.gz" | grep -q 'self\\-test' || fail "the manual page lacks the options"

depends="$(dpkg-deb -f "$deb" Depends)"
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

# Every library the console and its plug-in resolve comes from the unpacked root or the system.
for elf in "$usr/bin/quenta-console" "$usr/lib/quenta/libQuenta.so"; do
  if readelf -d "$elf" | grep -E 'R(UN)?PATH' | grep -Fq -e "$BUILD" -e "$ROOT"; then
    fail "$(basename "$elf") keeps a path into the build: $(readelf -d "$elf" | grep -E 'R(UN)?PATH')"
  fi
  resolved="$(env -i PATH=/usr/bin:/bin ldd "$elf")"
  if grep -q 'not found' <<<"$resolved" || grep -Fq -e "$BUILD" -e "$ROOT" <<<"$resolved"; then
    fail "$(basename "$elf") resolves outside the package: $resolved"
  fi
done

# A bare environment in an empty folder: only the system's paths and a fresh home.
mkdir -p "$work/home" "$work/cwd"
run() {
  (cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
     XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" "$usr/bin/quenta-console" "$@")
}
[ "$(run --version)" = "quenta-console $version" ] || fail "--version prints '$(run --version)'"
run --self-test >"$work/self-test.log" 2>&1 || { cat "$work/self-test.log"; fail "the self-test failed"; }
cp "$ROOT/tests/platform/scripts/navigator_walk.qs" "$work/walk.qs"
run --script "$work/walk.qs" >"$work/script.log" 2>&1 || { cat "$work/script.log"; fail "the script failed"; }
echo "package: $(basename "$deb") installs and runs ($(tail -n 1 "$work/self-test.log"))"
