#!/usr/bin/env bash
# Builds the release's artefacts of one kind twice, each from a clean clone
# of the source, and compares them byte for byte. The two builds differ in
# what a build must not depend on: the folder (name and depth), the time
# (the second starts later, its files dated otherwise), the umask, the
# locale and the time zone. On a difference diffoscope reports on the first
# file that differs.
#
#   reproducible_test.sh debian|windows SOURCE KEEP_FOLDER [JOBS]
#
# debian:  dpkg-buildpackage -us -uc: the source package (.dsc, .tar.xz) and
#          the binary packages (.deb, their -dbgsym), without the tests;
# windows: the cross build without the tests, then cpack: the ZIP and the
#          installer.
# The first build's artefacts are left in KEEP_FOLDER for the tests that
# check them. The clones are of the source's last commit.
set -euo pipefail
kind=$1
source=$2
keep=$3
jobs=${4:-6}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

git -C "$source" rev-parse --git-dir > /dev/null 2>&1 ||
  { echo "$source is not a git clone: nothing to clone from"; exit 1; }

# build NAME FOLDER UMASK LOCALE ZONE FILES_DATE: clones into FOLDER and
# builds there; the artefacts go to $scratch/NAME.
build() {
  local name=$1 folder=$2 mask=$3 locale=$4 zone=$5 date=$6
  git clone --quiet --no-hardlinks "$source" "$folder"
  [ -z "$date" ] || find "$folder" -path "$folder/.git" -prune -o -exec touch -h -d "$date" {} +
  mkdir "$scratch/$name"
  (
    cd "$folder"
    umask "$mask"
    export LC_ALL=$locale TZ=$zone
    case $kind in
      debian)
        DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc
        cp ../*.dsc ../*.tar.* ../*.deb "$scratch/$name/"
        ;;
      windows)
        cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DBUILD_TESTING=OFF
        cmake --build build-windows -j "$jobs"
        (cd build-windows && cpack)
        cp build-windows/*.zip build-windows/*-setup.exe "$scratch/$name/"
        ;;
      *) echo "no such kind: $kind"; exit 2 ;;
    esac
  ) > "$scratch/$name.log" 2>&1 || { echo "the $name build failed:"; tail -n 60 "$scratch/$name.log"; exit 1; }
}

start=$SECONDS
build first "$scratch/a/tarvilon" 0022 C.UTF-8 UTC ""
# The second clone's files are dated a day after the release: a clone's
# files are never older than that (their checkout is), and dpkg brings
# every later date down to the release's.
epoch=$(date -u -d "$(sed -n 's/^ -- .*>  //p;T;q' "$source/debian/changelog")" +%s)
build second "$scratch/second-build/in/a/deeper/folder/tarvilon" 0002 C '<+14>-14' "@$((epoch + 86400))"
echo "$kind: built twice in $((SECONDS - start)) s"

first=$(cd "$scratch/first" && ls)
second=$(cd "$scratch/second" && ls)
[ "$first" = "$second" ] || { echo "the builds made different files:"; diff <(echo "$first") <(echo "$second"); exit 1; }
# The sources before what is made of them, the packages before their debug
# symbols: the first difference explains the rest.
ordered=$(for pattern in '\.tar\.' '\.dsc$' '.'; do echo "$first" | grep -E "$pattern" || true; done |
          awk '!seen[$0]++' | grep -v -- '-dbgsym_' || true; echo "$first" | grep -- '-dbgsym_' || true)
status=0
for file in $ordered; do
  if cmp -s "$scratch/first/$file" "$scratch/second/$file"; then
    echo "same: $file"
  else
    echo "DIFFERENT: $file"
    if [ $status -eq 0 ]; then
      timeout 600 diffoscope --no-progress --text - "$scratch/first/$file" "$scratch/second/$file" || true
    fi
    status=1
  fi
done

rm -rf "$keep"
mkdir -p "$keep"
cp "$scratch"/first/* "$keep/"
exit $status
