#!/bin/sh
# Makes the locales the language tests run the program in, into a folder of
# the build's own that the tests name in LOCPATH (packaging/make_locale.sh).
# A locale that cannot be made is said and left out; the tests that need it
# skip, naming it.
#
#   make_test_locales.sh FOLDER
set -u
make_locale=$(dirname "$0")/../../../packaging/make_locale.sh
for locale in ru_RU.UTF-8 en_US.UTF-8 ru_RU.KOI8-R ru_RU.CP1251; do
  sh "$make_locale" "$1" "$locale" && echo "$locale: made"
done
exit 0
