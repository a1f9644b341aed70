#!/usr/bin/env bash
# Everything above the system's layer is written once: only a system's own
# folders (a path with posix/ or win32/ in it) include the headers of
# runtime/posix/ or runtime/win32/, and what is written once includes no
# header of a system either, so that nothing above runtime/system/ can come
# to need one system's types or calls.
set -euo pipefail
cd "$1"
found=0
complain() { echo "$1"; found=1; }

while IFS= read -r file; do
  case "$file" in */posix/* | */win32/*) continue ;; esac
  if grep -qE '#include "runtime/(posix|win32)/' "$file"; then
    complain "$file includes a system's own header: $(grep -hE '#include "runtime/(posix|win32)/' "$file" | head -1)"
  fi
done < <(find app bench cli engine runtime tests toolkit -name '*.h' -o -name '*.cpp')

# The list and the layers below it are the floor of runtime/: each includes
# only the list and its own folder, nothing of the code written once above
# them, so that what they hand across (a descriptor's owner, a failure, a
# temporary file) is defined where both sides see it, and neither system's
# layer sees the other's.
for floor in system posix win32; do
  while IFS= read -r file; do
    while IFS= read -r include; do
      case "$include" in
        '#include "runtime/system/'* | "#include \"runtime/$floor/"*) ;;
        *) complain "$file is the floor of runtime/, yet includes $include" ;;
      esac
    done < <(grep -hE '^#include "' "$file")
  done < <(find "runtime/$floor" -name '*.h' -o -name '*.cpp')
done

system_headers='#include <(windows|unistd|fcntl|io|dirent|pthread|signal|sys/[a-z_]+)\.h>|#include <csignal>'
while IFS= read -r file; do
  if grep -qE "$system_headers" "$file"; then
    complain "$file is written once, yet includes $(grep -hE "$system_headers" "$file" | head -1)"
  fi
done < <(find runtime cli engine -maxdepth 2 \( -name '*.h' -o -name '*.cpp' \) \
           -not -path '*/posix/*' -not -path '*/win32/*')

exit $found
