#!/usr/bin/env bash
# Runs a command on a virtual X screen of its own (Xvfb) with openbox as the
# window manager, for the Windows programs under wine, whose windows need a
# display. Exits with the command's status. With WINEPREFIX set, the prefix's
# wine session is ended before and after: a session that lingers stays bound
# to the display it started on.
#
#   under_x11.sh COMMAND [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11-session.bash"
end_wine_session() { [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true; }
end_wine_session
x11_start 1024x768
status=0
"$@" || status=$?
end_wine_session
exit "$status"
