#!/usr/bin/env bash
# One fuzzer's short run: from a copy of its committed corpus (the run adds
# what it finds to the copy, never to the tree), for SECONDS; its log only
# when it fails.
#
#   run_fuzzer.sh FUZZER CORPUS SECONDS [FLAG...]
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$corpus" "$work/corpus"
if ! "$fuzzer" -max_total_time="$seconds" "$@" "$work/corpus" > "$work/log" 2>&1; then
  cat "$work/log"
  exit 1
fi
tail -n 2 "$work/log"
