#!/bin/sh
# Makes the locales the language tests run the program in, into a folder of
# the build's own that the tests name in LOCPATH, from the sources of the
# package locales (/usr/share/i18n): nothing of the system changes and no
# root is needed. A locale that cannot be made is said and left out; the
# tests that need it skip, naming it. Each is made aside and renamed into
# place, so that a run cut short leaves none half made.
set -u
folder=$1
mkdir -p "$folder"
for locale in ru_RU.UTF-8 en_US.UTF-8 ru_RU.KOI8-R ru_RU.CP1251; do
  [ -e "$folder/$locale/LC_CTYPE" ] && continue
  source=${locale%%.*} charmap=${locale#*.}
  if [ ! -e "/usr/share/i18n/locales/$source" ] || ! command -v localedef > /dev/null; then
    echo "cannot make $locale: no /usr/share/i18n/locales/$source or no localedef (the package locales)"
    continue
  fi
  aside=$(mktemp -d "$folder/.making-XXXXXX")
  # -c: made also where the sources draw warnings (exit 1), as locale-gen does.
  localedef --no-archive -c -i "$source" -f "$charmap" "$aside/$locale" > "$aside/log" 2>&1
  if [ -e "$aside/$locale/LC_CTYPE" ]; then
    mv "$aside/$locale" "$folder/$locale" 2> /dev/null || [ -e "$folder/$locale/LC_CTYPE" ]
    echo "made $locale"
  else
    echo "cannot make $locale:"; cat "$aside/log"
  fi
  rm -rf "$aside"
done
exit 0
