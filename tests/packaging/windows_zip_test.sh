#!/usr/bin/env bash
# Makes the Windows ZIP as `make windows` does and checks what a user unpacks:
# one folder tarvilon-<version>-win64 holding the readme and the licence as
# text files with Windows line ends and every Windows program of the build
# (given as file names; an empty one is a program this build does not have).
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
for f in README.txt LICENSE.txt "$@"; do
  [ -n "$f" ] || continue
  grep -qx "$folder/$f" <<< "$listing" || { echo "not in the ZIP: $folder/$f"; echo "$listing"; exit 1; }
done
(cd "$out" && cmake -E tar xf "$zip" "$folder/README.txt" "$folder/LICENSE.txt")
for f in README.txt LICENSE.txt; do
  if tr -d '\r' < "$out/$folder/$f" | cmp -s - "$out/$folder/$f" ||
     [ "$(grep -c $'\r$' "$out/$folder/$f")" != "$(wc -l < "$out/$folder/$f")" ]; then
    echo "$f has a line end that is not CR LF"; exit 1
  fi
done
echo "$folder.zip holds: $(grep -v '/$' <<< "$listing" | sed "s|^$folder/||" | tr '\n' ' ')"
