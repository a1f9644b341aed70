#!/usr/bin/env bash
# Installs a build into a staging folder and checks what a desktop needs of it:
# both programs, a valid desktop entry, the icon in the hicolor theme.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" > /dev/null
for f in bin/tarvilon bin/tarvilon-cli share/applications/tarvilon.desktop \
         share/icons/hicolor/32x32/apps/tarvilon.png; do
  [ -e "$stage/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
desktop-file-validate "$stage/usr/share/applications/tarvilon.desktop"
entry=$stage/usr/share/applications/tarvilon.desktop
grep -qx 'Exec=tarvilon' "$entry"
grep -qx 'Icon=tarvilon' "$entry"
grep -q '^Comment\[ru\]=' "$entry"
# The class Qt gives the window (the application name), so the desktop groups
# the running window with its launcher.
grep -qx 'StartupWMClass=tarvilon' "$entry"
# A 32 x 32 PNG: the width and height fields of its header.
[ "$(od -An -tx1 -j16 -N8 "$stage/usr/share/icons/hicolor/32x32/apps/tarvilon.png" | tr -d ' \n')" \
  = "0000002000000020" ] || { echo "the icon is not 32 x 32"; exit 1; }
"$stage/usr/bin/tarvilon-cli" --version > /dev/null
echo "installed and valid"
