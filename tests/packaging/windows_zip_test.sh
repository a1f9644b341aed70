#!/usr/bin/env bash
# Makes the Windows ZIP as `make windows` does and checks what a user unpacks:
# one folder tarvilon-<version>-win64 holding the README and every Windows
# program of the build (given as file names; an empty one is a program this
# build does not have).
set -euo pipefail
build=$1
version=$2
shift 2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" \
  || { cat "$out/cpack.log"; exit 1; }
folder=tarvilon-$version-win64
zip=$out/$folder.zip
[ -f "$zip" ] || { echo "no $folder.zip; cpack made: $(ls "$out")"; exit 1; }
listing=$(cd "$out" && cmake -E tar tf "$zip")
for f in README.md "$@"; do
  [ -n "$f" ] || continue
  grep -qx "$folder/$f" <<< "$listing" || { echo "not in the ZIP: $folder/$f"; echo "$listing"; exit 1; }
done
echo "$folder.zip holds: $(grep -v '/$' <<< "$listing" | sed "s|^$folder/||" | tr '\n' ' ')"
