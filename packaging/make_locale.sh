#!/bin/sh
# Makes a locale into a folder of the build's own, for LOCPATH, from the
# sources of the package locales (/usr/share/i18n): nothing of the system
# changes and no root is needed. Made aside and renamed into place, so that
# a run cut short leaves none half made; one already there is kept.
#
#   make_locale.sh FOLDER ru_RU.UTF-8
set -eu
folder=$1 locale=$2
[ -e "$folder/$locale/LC_CTYPE" ] && exit 0
source=${locale%%.*} charmap=${locale#*.}
if [ ! -e "/usr/share/i18n/locales/$source" ] || ! command -v localedef > /dev/null; then
  echo "cannot make the locale $locale: no /usr/share/i18n/locales/$source or no localedef (the package locales)" >&2
  exit 1
fi
mkdir -p "$folder"
aside=$(mktemp -d "$folder/.making-XXXXXX")
trap 'rm -rf "$aside"' EXIT
# -c: made also where the sources draw warnings (exit 1), as locale-gen does.
localedef --no-archive -c -i "$source" -f "$charmap" "$aside/$locale" > "$aside/log" 2>&1 || true
if [ ! -e "$aside/$locale/LC_CTYPE" ]; then
  echo "cannot make the locale $locale:" >&2
  cat "$aside/log" >&2
  exit 1
fi
mv "$aside/$locale" "$folder/$locale" 2> /dev/null || [ -e "$folder/$locale/LC_CTYPE" ]
