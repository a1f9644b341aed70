#!/usr/bin/env bash
# Checks the Debian packages that dpkg-buildpackage made from debian/ (the
# folder the reproducibility test keeps them in) as a distribution would:
# lintian on the source package and both binary packages with no error and no
# warning, the programs hardened; the two packages' files together those of
# an installation of the build, each package with its own part (the window
# and its desktop files, the command line without Qt); the software-centre
# entry valid with no warning, the desktop entry valid; the packages' version
# and date those of the changelog's latest entry, which each package carries.
#
#   deb_package_test.sh PACKAGES_FOLDER SOURCE BUILD
set -euo pipefail
packages=$1
source=$2
build=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

dsc=$(echo "$packages"/tarvilon_*.dsc)
window=$(echo "$packages"/tarvilon_*_*.deb)
cli=$(echo "$packages"/tarvilon-cli_*_*.deb)
for f in "$dsc" "$window" "$cli"; do
  [ -f "$f" ] || fail "not made: $f (in $packages: $(ls "$packages"))"
done

# lintian prints every tag down to the informational ones; errors and warnings
# fail. Its complaint about running as root (in CI) is not about the packages.
status=0
lintian --info --display-info --fail-on error,warning "$dsc" "$window" "$cli" > "$work/lintian.log" 2>&1 || status=1
grep -v '^running with root privileges' "$work/lintian.log" || true
grep -q '^[EW]: ' "$work/lintian.log" && status=1
[ $status -eq 0 ] || fail "lintian: errors or warnings, above"
echo "lintian: no errors, no warnings"
# Position-independent, link tables read-only and bound at start-up, stack
# canaries, and buffer checks in the command line (lintian sees a check only
# where the compiler found a buffer of known size, and the window has none).
if grep -E 'hardening-no-(pie|relro|bindnow|stackprotector)|hardening-no-fortify-functions \[usr/bin/tarvilon-cli\]' \
    "$work/lintian.log"; then
  fail "lintian: a program built without the hardening flags, above"
fi

# Each package's files, without its doc folder (Debian's own: the licence
# and the changelog); together they are an installation of the build.
listing() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed 's|^\./|/|' | grep -v '/$' | grep -v '^/usr/share/doc/' | sort; }
listing "$window" > "$work/window.files"
listing "$cli" > "$work/cli.files"
cmake --install "$build" --prefix "$work/stage/usr" > /dev/null
(cd "$work/stage" && find . -type f -o -type l) | sed 's|^\.||' | grep -v '^/usr/share/doc/' | sort > "$work/installed.files"
sort "$work/window.files" "$work/cli.files" | diff -u "$work/installed.files" - ||
  fail "the packages' files (+) are not those of an installation (-)"
grep -qx /usr/bin/tarvilon "$work/window.files" || fail "tarvilon lacks the window"
grep -qx /usr/bin/tarvilon-cli "$work/cli.files" || fail "tarvilon-cli lacks the command line"
grep -q '^/usr/share/applications/' "$work/cli.files" && fail "tarvilon-cli has the desktop entry"
dpkg-deb -f "$cli" Depends | grep -qi qt && fail "tarvilon-cli depends on Qt: $(dpkg-deb -f "$cli" Depends)"
dpkg-deb -f "$window" Depends | grep -q libqt6widgets6 || fail "tarvilon does not depend on Qt Widgets"

root=$work/root
dpkg-deb -x "$window" "$root"
dpkg-deb -x "$cli" "$root"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "not one metainfo file: ${metainfo[*]}"
# Warnings and errors fail; the tree check also finds the desktop entry the
# metainfo launches.
appstreamcli validate --no-net --pedantic --explain "${metainfo[0]}"
appstreamcli validate-tree --no-net --pedantic "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop

# One release, one version: the packages, the changelog and the metainfo's
# latest release agree, and the metainfo's release date is the changelog's.
changelog=$source/debian/changelog
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
changelog_day=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
for deb in "$window" "$cli"; do
  version=$(dpkg-deb -f "$deb" Version)
  [ "$version" = "$changelog_version" ] ||
    fail "$(basename "$deb") is $version, the changelog's latest entry $changelog_version"
  # Each package carries the changelog of the repository.
  package=$(dpkg-deb -f "$deb" Package)
  cmp <(gzip -dc "$root/usr/share/doc/$package/changelog.gz") "$changelog"
  cmp "$root/usr/share/doc/$package/copyright" "$source/debian/copyright"
done
release=$(grep -m1 -o '<release [^>]*>' "${metainfo[0]}")
[[ $release == *"version=\"$changelog_version\""* && $release == *"date=\"$changelog_day\""* ]] ||
  fail "the metainfo's latest release is $release, the changelog's $changelog_version of $changelog_day"
echo "packages $changelog_version checked"
