#!/usr/bin/env bash
# Installs a build into a staging folder and checks what a desktop, a shell
# and a distribution look for in it: both programs, the desktop entry named
# after the software-centre entry's id, the icon in the hicolor theme's sizes, the
# manual pages, the bash completion, the command line's catalogues, the licence
# and the changelog.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" > /dev/null
for f in bin/tarvilon bin/tarvilon-cli share/icons/hicolor/32x32/apps/tarvilon.png \
         share/man/man1/tarvilon.1.gz share/man/man1/tarvilon-cli.1.gz \
         share/man/ru/man1/tarvilon.1.gz share/man/ru/man1/tarvilon-cli.1.gz \
         share/bash-completion/completions/tarvilon-cli share/locale/ru/LC_MESSAGES/tarvilon-cli.mo \
         share/doc/tarvilon/copyright share/doc/tarvilon/changelog.gz; do
  [ -e "$stage/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done

# AppStream finds the desktop entry by the component's id: the entry's file
# name is the id, and the metainfo file is named after it too.
metainfo=("$stage"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || { echo "not one metainfo file: ${metainfo[*]}"; exit 1; }
id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "${metainfo[0]}")
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || { echo "metainfo file not named after its id $id"; exit 1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "${metainfo[0]}" ||
  { echo "the metainfo does not launch $id.desktop"; exit 1; }
entry=$stage/usr/share/applications/$id.desktop
[ -f "$entry" ] || { echo "not installed: share/applications/$id.desktop"; ls "$stage/usr/share/applications"; exit 1; }
[ "$(ls "$stage/usr/share/applications")" = "$id.desktop" ] || { echo "more than one desktop entry"; exit 1; }
desktop-file-validate "$entry"
grep -qx 'Exec=tarvilon' "$entry"
grep -qx 'Icon=tarvilon' "$entry"
grep -q '^Comment\[ru\]=' "$entry"
# The class Qt gives the window (the application name), so the desktop groups
# the running window with its launcher.
grep -qx 'StartupWMClass=tarvilon' "$entry"
# The icon in every size of the theme that a software centre or a launcher
# asks for, each the size its folder says, and each an exact enlargement of
# the 32 x 32 picture the window shows.
source=$(dirname "$0")/../..
python3 "$source/tests/packaging/icon_check.py" "$source/app/resources/tarvilon.png" \
  "$stage"/usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/tarvilon.png
grep -q '<icon type="stock">tarvilon</icon>' "${metainfo[0]}" || { echo "the metainfo names no icon"; exit 1; }

# The licence in the copyright file is the one in LICENSE, word for word.
licence_words() { tr -s ' \n' '\n\n' | grep -vx '[.]' | grep -v '^$'; }
diff <(sed -n '/^Permission/,$p' "$source/LICENSE" | licence_words) \
     <(sed -n '/^ Permission/,$p' "$stage/usr/share/doc/tarvilon/copyright" | licence_words) ||
  { echo "the copyright file's licence text is not LICENSE's"; exit 1; }
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")" "$stage/usr/share/doc/tarvilon/copyright"

"$stage/usr/bin/tarvilon-cli" --version > /dev/null
# The program installed under any prefix finds its catalogues beside it.
# (C.UTF-8 is in every C library of Debian; gettext takes LANGUAGE in it.)
words=$(LANGUAGE=ru LC_ALL=C.UTF-8 "$stage/usr/bin/tarvilon-cli" --frob 2>&1 || true)
case $words in
  *"неизвестный параметр"*) ;;
  *) echo "the installed tarvilon-cli does not find its Russian catalogue: $words"; exit 1 ;;
esac
echo "installed and valid"
