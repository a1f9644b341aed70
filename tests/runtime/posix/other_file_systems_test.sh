#!/usr/bin/env bash
# The replacement's cases, and the share modes', on real file systems of
# other abilities than the suite's own disk, each mounted in a folder of its
# own that the cases' TMPDIR (where every test folder is made) points to:
#   tmpfs   memory only: no sync to make
#   ext4    on a loop image: the common disk, on a file system of its own
#   fuse    bindfs over a folder: no unnamed files (O_TMPFILE), as FUSE has none
#   vfat    where the kernel has it: no owners, modes, links or extended
#           attributes; only the cases that need none of those
# Every mount is taken down when the run ends, whatever ends it. Mounting
# takes root: as another user, and where no file system can be mounted, the
# test is skipped (exit 77) with the reason; a file system this machine
# lacks the tools or the kernel for is left out with the reason.
#
# usage: other_file_systems_test.sh UNIT-TEST-PROGRAM
set -uo pipefail
program=$1
skipped=77

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: mounting file systems takes root"
  exit $skipped
fi

work=$(mktemp -d /tmp/tarvilon-mounts-XXXXXX)
chmod 0755 "$work"  # some cases run as nobody in their folders below it
mounted=()
cleanup() {
  local m
  for m in "${mounted[@]}"; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || echo "could not unmount $m"
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The cases that make, replace and share files.
replacement='ReplacingFileTest.*:TemporaryFileModeTest.*:TemporaryNamesTest.*:CopyInDurabilityTest.*'
replacement+=':CopyUnderSignalsTest.*:ProtectedLinkTest.*:OwnLinkTest.*:KeptByReplacementTest.*:FileSystemAbilitiesTest.*'
replacement+=':FileIdentityTest.*:*/ShareModesTest.*:TextFileOpenTest.*'
# On FUSE, less three: one counts a temporary file as unseen where the file
# system keeps unnamed ones, which FUSE does not; a FUSE file system that
# shows a folder's default ACL but leaves applying it to the one below has
# the kernel apply the umask to a new file first, which the mode the program
# gives a new output does not follow (it takes the default ACL's); and
# bindfs makes each name of a file with several hard links a file of its
# own to the kernel, whose locks on one are not seen through the other.
fuse="$replacement-ReplacingFileTest.NothingOfAReplacementRemainsButTheResult:TemporaryFileModeTest.*"
fuse+=":*/ShareModesTest.*/ReaderThenWriterThroughAHardLink"
# Those of them that need no owner, mode, link or attribute of a file.
plain='ReplacingFileTest.AnExistingFileIsReplacedAndANewOneMade:ReplacingFileTest.ADeviceIsWrittenDirectly'
plain+=':ReplacingFileTest.WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten'
plain+=':ReplacingFileTest.AFileOpenAsAnInputIsNotReplacedAndAPendingOneIsNobodysInput'
plain+=':ReplacingFileTest.NothingOfAReplacementRemainsButTheResult:*/ShareModesTest.*'

ran=0
failed=()

# runs NAME FOLDER FILTER: the cases with their folders in FOLDER.
runs() {
  echo "=== on $1 ($(findmnt -n -o FSTYPE,OPTIONS --target "$2"))"
  ran=$((ran + 1))
  # Bounded, so that the mounts are taken down before ctest's own limit.
  TMPDIR=$2 timeout 240 "$program" --gtest_filter="$3" --gtest_brief=1 || failed+=("$1")
}

# mounted_at NAME: a new folder to mount NAME on.
mounted_at() {
  mkdir "$work/$1"
  echo "$work/$1"
}

# A file system's image of 64 MiB, on a loop device.
image() {
  truncate -s 64M "$work/$1.img"
}

at=$(mounted_at tmpfs)
if mount -t tmpfs -o size=64m,mode=0755 tarvilon-test "$at"; then
  mounted+=("$at")
  runs tmpfs "$at" "$replacement"
else
  echo "left out: tmpfs cannot be mounted here"
fi

at=$(mounted_at ext4)
if ! command -v mkfs.ext4 > /dev/null; then
  echo "left out: ext4: no mkfs.ext4 (e2fsprogs)"
elif image ext4 && mkfs.ext4 -q -F "$work/ext4.img" && mount -o loop "$work/ext4.img" "$at"; then
  mounted+=("$at")
  runs ext4 "$at" "$replacement"
else
  echo "left out: ext4: no loop device can be had here"
fi

at=$(mounted_at fuse)
if ! command -v bindfs > /dev/null; then
  echo "left out: FUSE: no bindfs (scripts/install-deps installs it)"
elif [ ! -c /dev/fuse ]; then
  echo "left out: FUSE: no /dev/fuse here"
elif mkdir "$work/under-fuse" && bindfs "$work/under-fuse" "$at"; then
  mounted+=("$at")
  runs "FUSE (bindfs)" "$at" "$fuse"
else
  echo "left out: FUSE: bindfs cannot mount here"
fi

at=$(mounted_at vfat)
if ! grep -qw vfat /proc/filesystems; then
  echo "left out: vfat: this kernel has no vfat"
elif ! command -v mkfs.vfat > /dev/null; then
  echo "left out: vfat: no mkfs.vfat (dosfstools, which scripts/install-deps installs)"
elif image vfat && mkfs.vfat "$work/vfat.img" > /dev/null && mount -o loop "$work/vfat.img" "$at"; then
  mounted+=("$at")
  runs vfat "$at" "$plain"
else
  echo "left out: vfat: no loop device can be had here"
fi

if [ $ran -eq 0 ]; then
  echo "skipped: no file system could be mounted here"
  exit $skipped
fi
if [ ${#failed[@]} -ne 0 ]; then
  echo "failed on: ${failed[*]}"
  exit 1
fi
echo "passed on all $ran file systems mounted"
