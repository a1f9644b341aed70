#!/usr/bin/env bash
# The real program as a screen reader meets it: started with accessibility
# on, under Xvfb and openbox, on a D-Bus session bus of its own (and the
# accessibility bus that bus starts), read through AT-SPI by
# accessibility_check.py, then closed with Alt+F4.
#
#   accessibility_under_x11_test.sh path/to/tarvilon
set -uo pipefail
program=$1
here=$(dirname "$0")

# A session bus of our own, ended with the test; nothing of the desktop's.
# The buses it starts (the accessibility bus, the settings daemon) keep
# their sockets and files in a runtime folder of the test's, removed after.
if [ -z "${TARVILON_OWN_SESSION_BUS:-}" ]; then
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    status=0
    TARVILON_OWN_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$XDG_RUNTIME_DIR"
    exit "$status"
fi
source "$here/../../scripts/x11-session.bash"

x11_start 1024x768 || exit 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
window=$(x11_wait_window tarvilon) || { kill "$pid"; exit 1; }

# Debian's own Python, which python3-pyatspi installs into.
timeout 30 /usr/bin/python3 "$here/accessibility_check.py"
status=$?

if x11_close "$window" "$pid"; then
    exit_code=0
    wait "$pid" || exit_code=$?
    [ "$exit_code" -eq 0 ] || { echo "FAIL: exit code $exit_code after Alt+F4"; status=1; }
else
    echo "FAIL: the program ends after Alt+F4"
    kill "$pid"
    status=1
fi
exit "$status"
