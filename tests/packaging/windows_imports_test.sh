#!/usr/bin/env bash
# Each Windows program runs with nothing beside it: it imports no DLL of the
# cross toolchain (libstdc++, libgcc, winpthread, ...), only Windows' own.
# Arguments: the cross objdump, the toolchain's folders, then the programs.
set -euo pipefail
objdump=$1
toolchain_dlls=$(find $2 -iname '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]' | sort -u)
[ -n "$toolchain_dlls" ] || { echo "no DLL found in the toolchain's folders $2"; exit 1; }
shift 2
status=0
for exe in "$@"; do
  [ -n "$exe" ] || continue
  imports=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
  bad=$(comm -12 <(echo "$toolchain_dlls") <(echo "$imports"))
  if [ -n "$bad" ]; then
    echo "$(basename "$exe") needs the toolchain's $(echo $bad) beside it"
    status=1
  else
    echo "$(basename "$exe") imports only $(echo $imports)"
  fi
done
exit $status
