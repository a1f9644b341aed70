#!/usr/bin/env bash
# The installer's pages speak the system's language: started under wine (not
# silently) in a Russian and in an English locale, its window is captioned
# in that language. It is ended on its first page, before it installs
# anything.
#
#   installer_language_test.sh BUILD_FOLDER VERSION
# Runs under tests/support/under_x11.sh (DISPLAY, and the wine session ended
# around it), with WINEPREFIX and the rest of wine's settings in the environment.
set -euo pipefail
build=$1
version=$2
out=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$out"' EXIT

cpack -G NSIS --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; exit 1; }
setup=$out/tarvilon-$version-win64-setup.exe

# Each case: the locale | the window's caption, NSIS's own for that language.
cases="ru_RU.UTF-8|Установка tarvilon $version
en_US.UTF-8|tarvilon $version Setup"
status=0
while IFS='|' read -r locale caption; do
  LC_ALL=$locale LANG=$locale wine "$setup" > "$out/wine.log" 2>&1 &
  # xdotool's search reads the captions without their Cyrillic, so it waits
  # for the part in Latin letters; the whole caption is then read as text.
  shown=$(timeout 60 xdotool search --sync --onlyvisible --name "tarvilon $version" getwindowname %@ 2>/dev/null) || true
  if grep -qxF "$caption" <<< "$shown"; then
    echo "$locale: \"$caption\""
  else
    echo "$locale: no window \"$caption\"; the installer's: $(tr '\n' '|' <<< "$shown")"
    status=1
  fi
  wineserver -k 2>/dev/null || true
  wait || true
done <<< "$cases"
exit $status
