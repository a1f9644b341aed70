#!/usr/bin/env bash
# The source package's autopkgtest (debian/tests/), run as autopkgtest runs
# it, from the source folder, on the command line of the package built:
# unpacked rather than installed, first on PATH.
#
#   autopkgtest_test.sh PACKAGES_FOLDER SOURCE
set -euo pipefail
packages=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=$(echo "$packages"/tarvilon-cli_*_*.deb)
[ -f "$cli" ] || { echo "no tarvilon-cli package in $packages"; exit 1; }
dpkg-deb -x "$cli" "$work/root"
mkdir "$work/tmp"
# Each test of the control file, by name.
tests=$(sed -n 's/^Tests: *//p' "$source/debian/tests/control")
[ -n "$tests" ] || { echo "debian/tests/control names no test"; exit 1; }
cd "$source"
for test in $tests; do
  PATH=$work/root/usr/bin:$PATH AUTOPKGTEST_TMP=$work/tmp "debian/tests/$test"
done
