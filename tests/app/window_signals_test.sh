#!/usr/bin/env bash
# The window ended by SIGTERM, SIGHUP or SIGINT (a logout, kill, Ctrl+C in its
# terminal): each ends the program as the signal would, and its private
# settings folder goes, with what the file dialog wrote in it, as after a
# close. A signal the program was started ignoring (nohup) stays ignored.
#
#   window_signals_test.sh TARVILON
set -euo pipefail
program=$1
scratch=$(mktemp -d)
# Qt makes its runtime folder in TMPDIR when the session has none.
export XDG_RUNTIME_DIR=$scratch.runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; fi
  rm -rf "$scratch" "$scratch.log" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$scratch.log" ] && cat "$scratch.log"; exit 1; }

# The bit of a signal in a mask of /proc/PID/status (SigCgt, SigIgn).
has_bit() {  # has_bit MASK-NAME SIGNAL
  local mask
  mask=$(sed -n "s/^$1:\t//p" "/proc/$pid/status")
  (( (16#$mask >> ($(kill -l "$2") - 1)) & 1 ))
}

# Waits until the window has its settings folder and its handlers: a signal
# sent before would meet the default action, which removes nothing.
wait_until_ready() {  # wait_until_ready SIGNAL-IT-HANDLES
  for _ in $(seq 600); do
    folder=$(find "$scratch" -mindepth 1 -maxdepth 1 -name 'tarvilon-run-*' -print -quit)
    if [ -n "$folder" ] && has_bit SigCgt "$1"; then
      echo '[FileDialog]' > "$folder/QtProject.conf"  # as the file dialog leaves it
      return
    fi
    kill -0 "$pid" 2> /dev/null || fail "the window ended before it was ready"
    sleep 0.1
  done
  fail "the window was not ready after a minute"
}

for signal in TERM HUP INT; do
  # With every signal at its default action, as a desktop starts it (a
  # script's background job would ignore SIGINT).
  TMPDIR=$scratch QT_QPA_PLATFORM=offscreen env --default-signal "$program" > "$scratch.log" 2>&1 &
  pid=$!
  wait_until_ready "$signal"
  kill -"$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $status"
  left=$(ls -A "$scratch")
  [ -z "$left" ] || fail "SIG$signal left $left in TMPDIR"
  echo "SIG$signal: ended by it, nothing left"
done

# Started with SIGTERM ignored: it is not taken over.
(trap '' TERM; TMPDIR=$scratch QT_QPA_PLATFORM=offscreen exec env --default-signal=HUP "$program") > "$scratch.log" 2>&1 &
pid=$!
wait_until_ready HUP
has_bit SigIgn TERM || fail "SIGTERM, ignored at the start, is no longer ignored"
! has_bit SigCgt TERM || fail "SIGTERM, ignored at the start, is caught"
echo "SIGTERM ignored at the start: still ignored"
echo PASS
