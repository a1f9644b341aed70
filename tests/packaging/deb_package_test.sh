#!/usr/bin/env bash
# Builds the Debian package from a build folder, as `cpack -G DEB` does, and
# checks it as a distribution would: lintian with no error and no warning, the
# software-centre entry valid with no warning, the desktop entry valid, and the
# package's version and date those of the changelog's latest entry.
set -euo pipefail
build=$1
source=$2
flags=${3:-hardened}  # "plain": a build without the hardening (sanitizers)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/tarvilon_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "cpack made no package"; cat "$work/cpack.log"; exit 1; }

# lintian prints every tag down to the informational ones; errors and warnings
# fail. Its complaint about running as root (in CI) is not about the package.
fail=0
lintian --info --display-info --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 || fail=1
grep -v '^running with root privileges' "$work/lintian.log" || true
grep -q '^[EW]: ' "$work/lintian.log" && fail=1
[ $fail -eq 0 ] || { echo "lintian: errors or warnings, above"; exit 1; }
echo "lintian: no errors, no warnings"
# The programs are built as a distribution's are: position-independent,
# their link tables read-only and bound at start-up, stack canaries and
# buffer checks in. (The buffer checks of the window's program are not
# looked for: lintian sees a check only where the compiler found a buffer of
# known size to check, and that program has none.)
if [ "$flags" = hardened ] &&
  grep -E 'hardening-no-(pie|relro|bindnow|stackprotector)|hardening-no-fortify-functions \[usr/bin/tarvilon-cli\]' \
    "$work/lintian.log"; then
  echo "lintian: a program built without the hardening flags, above"
  exit 1
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || { echo "not one metainfo file: ${metainfo[*]}"; exit 1; }
# Warnings and errors fail; the tree check also finds the desktop entry the
# metainfo launches.
appstreamcli validate --no-net --pedantic --explain "${metainfo[0]}"
appstreamcli validate-tree --no-net --pedantic "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop

# One release, one version: the package, the changelog and the metainfo's
# latest release agree, and the metainfo's release date is the changelog's.
changelog=$source/packaging/changelog
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
changelog_day=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
release=$(grep -m1 -o '<release [^>]*>' "${metainfo[0]}")
[ "$version" = "$changelog_version" ] ||
  { echo "the package is $version, the changelog's latest entry $changelog_version"; exit 1; }
[[ $release == *"version=\"$version\""* && $release == *"date=\"$changelog_day\""* ]] ||
  { echo "the metainfo's latest release is $release, the changelog's $version of $changelog_day"; exit 1; }
# The installed changelog is the one in the repository.
cmp <(gzip -dc "$root/usr/share/doc/tarvilon/changelog.gz") "$changelog"
echo "package $version checked"
