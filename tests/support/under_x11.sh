#!/usr/bin/env bash
# Runs a command on a virtual X screen of its own (Xvfb) with openbox as the
# window manager, for the Windows programs under wine, whose windows need a
# display. Exits with the command's status.
#
#   under_x11.sh COMMAND [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11-session.bash"
x11_start 1024x768
status=0
"$@" || status=$?
exit "$status"
