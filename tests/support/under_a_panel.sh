#!/usr/bin/env bash
# Runs a command on the X screen under_x11.sh made, below a panel across the
# top of the screen: a window whose strut (_NET_WM_STRUT) the window manager
# keeps free of other windows, so that the desktop's work area
# (_NET_WORKAREA, which wine takes as the screen's work area) is smaller than
# the screen. Start wine only after it: a wine session reads the work area as
# it starts. Exits with the command's status.
#
#   under_a_panel.sh COMMAND [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/x11-session.bash"
readonly height=40

xmessage -geometry 400x${height}+0+0 -name tarvilon-panel panel >/dev/null 2>&1 &
panel=$!
trap 'kill "$panel" 2>/dev/null || true; wait "$panel" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name tarvilon-panel | head -n 1)
[ -n "$window" ] || { echo "under_a_panel: the panel did not appear" >&2; exit 1; }
xprop -id "$window" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,$height,0"
# The work area's top (its second number) moves down below the panel.
work_area_below_panel() { xprop -root _NET_WORKAREA | grep -q "= [0-9]*, $height,"; }
x11_poll work_area_below_panel || { echo "under_a_panel: the work area kept the whole screen" >&2; exit 1; }
"$@"
