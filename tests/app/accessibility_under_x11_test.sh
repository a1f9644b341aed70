#!/usr/bin/env bash
# The real program as a screen reader meets it: started with accessibility
# on, under Xvfb and openbox, on a D-Bus session bus of its own (and the
# accessibility bus and registry that bus starts), read through AT-SPI by
# accessibility_check.py, then closed with Alt+F4. The test ends everything
# it started, the bus's services too, once its checks are done or when one
# fails: none of them holds ctest's output open after it.
#
#   accessibility_under_x11_test.sh path/to/tarvilon
set -uo pipefail
program=$1
here=$(dirname "$0")
source "$here/../support/own_processes.bash"
# The bus starts its services as daemons, which leave it at once: as their
# reaper the test gets them back as its children.
own_processes_adopt "$0" "$@"
source "$here/../../scripts/x11-session.bash"

# A session bus of our own, nothing of the desktop's. Started in the X
# session, the buses it starts (the accessibility bus, the settings daemon)
# keep their sockets and files in the session's runtime folder, removed
# after (without one the accessibility bus's socket goes to the home folder,
# where every other run would share it).
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
scratch=$(mktemp -d)
pid=
end_test() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null
    own_processes_end  # the bus and its services, X too
    x11_stop
    rm -rf "$scratch"
}
x11_start 1024x768 || { end_test; exit 1; }
trap end_test EXIT
mkfifo "$scratch/address"
# Its messages and its services' go to a log, shown when a check fails.
dbus-daemon --session --nofork --print-address=3 3>"$scratch/address" >"$scratch/bus.log" 2>&1 &
read -r DBUS_SESSION_BUS_ADDRESS <"$scratch/address" || true
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || { echo "FAIL: the session bus did not start"; cat "$scratch/bus.log"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
window=$(x11_wait_window tarvilon "$pid") || exit 1

# Debian's own Python, which python3-pyatspi installs into.
timeout 150 /usr/bin/python3 "$here/accessibility_check.py"
status=$?
[ "$status" -eq 0 ] || { echo "--- the session bus and its services:"; cat "$scratch/bus.log"; }

if x11_close "$window" "$pid"; then
    exit_code=0
    wait "$pid" || exit_code=$?
    pid=
    [ "$exit_code" -eq 0 ] || { echo "FAIL: exit code $exit_code after Alt+F4"; status=1; }
else
    echo "FAIL: the program ends after Alt+F4"
    status=1
fi
exit "$status"
