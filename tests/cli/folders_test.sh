#!/usr/bin/env bash
# The command line's folders depend on each other one way, as the comment at
# the top of cli/CMakeLists.txt lists them: a file includes what its own
# folder holds and what the folders below its own hold, never a folder
# above, nor one beside it on the same line. The order is read from that
# comment, so the comment and this test cannot tell two stories. A file in
# a system's folder (program/posix/main.cpp) belongs to the folder above it.
# The command line stands beside the window: it includes nothing of app/ or
# toolkit/.
set -euo pipefail
cd "$1"
found=0
complain() { echo "$1"; found=1; }

# What still points the wrong way, each with why and until when: the file,
# then what it includes. An exception nothing needs any more is a fault too,
# so that none outlives its reason.
exceptions=(
)

# The order: the folder lines of the comment's list ("#   output/ pipeline/
# text"), the first the highest; the lines under a folder line that carry
# on its text start with more spaces.
folder_line='^#   ([a-z_]+/( [a-z_]+/)*)'
carried_on='^#    '
declare -A line_of
lines=0
listing=0
while IFS= read -r comment; do
  if [[ $comment == *"point down this list"* ]]; then
    listing=1
    continue
  fi
  ((listing)) || continue
  if [[ $comment =~ $folder_line ]]; then
    lines=$((lines + 1))
    for folder in ${BASH_REMATCH[1]}; do line_of[${folder%/}]=$lines; done
  elif [[ ! $comment =~ $carried_on ]] && ((lines > 0)); then
    break
  fi
done < cli/CMakeLists.txt
if ((lines < 2)); then
  echo "cli/CMakeLists.txt states no order of its folders (a list after \"point down this list\")"
  exit 1
fi

declare -A used
folder_of() {
  local rest=${1#cli/}
  echo "${rest%%/*}"
}

while IFS= read -r file; do
  from=$(folder_of "$file")
  while IFS= read -r included; do
    to=$(folder_of "$included")
    [ "$to" = "$from" ] && continue
    pair="$file $included"
    for exception in "${exceptions[@]}"; do
      if [ "$exception" = "$pair" ]; then
        used[$pair]=1
        continue 2
      fi
    done
    if [ -z "${line_of[$from]:-}" ]; then
      complain "$file is in $from/, a folder the order does not name, and includes $included"
    elif [ -z "${line_of[$to]:-}" ]; then
      complain "$file includes $included, of $to/, a folder the order does not name"
    elif ((line_of[$to] < line_of[$from])); then
      complain "$file, of $from/, includes $included from above it, in $to/"
    elif ((line_of[$to] == line_of[$from])); then
      complain "$file, of $from/, includes $included from beside it, in $to/"
    fi
  done < <(grep -hoE '^#include "cli/[^"]+"' "$file" | sed -E 's/^#include "(.*)"$/\1/')
  if grep -qE '^#include "(app|toolkit)/' "$file"; then
    complain "$file includes the window's $(grep -hE '^#include "(app|toolkit)/' "$file" | head -1)"
  fi
done < <(find cli -name '*.h' -o -name '*.cpp' | sort)

for exception in "${exceptions[@]}"; do
  [ -n "${used[$exception]:-}" ] || complain "the exception \"$exception\" is needed no more: remove it"
done

exit $found
