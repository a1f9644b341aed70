#!/usr/bin/env bash
# The real program under a real X server with a window manager: what the
# desktop sees of the window (class, caption, icon name, place, size, what may
# be done with it), minimise and restore, and the exit code after Alt+F4.
#
#   window_under_x11_test.sh path/to/tarvilon
set -uo pipefail
program=$1
source "$(dirname "$0")/../../scripts/x11-session.bash"

failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
has() { grep -q -- "$2" <<<"$1"; }
lacks() { ! grep -q -- "$2" <<<"$1"; }

x11_start 1024x768 || exit 1
"$program" &
pid=$!
window=$(x11_wait_window tarvilon) || exit 1

props=$(xprop -id "$window" WM_CLASS WM_NAME _NET_WM_NAME WM_ICON_NAME _NET_WM_ICON_NAME \
    _NET_WM_ALLOWED_ACTIONS WM_NORMAL_HINTS)
check "window class tarvilon" has "$props" 'WM_CLASS(STRING) = "tarvilon", "tarvilon"'
check "caption exactly тарвилон" has "$props" '_NET_WM_NAME(UTF8_STRING) = "тарвилон"$'
check "caption for older window managers too" has "$props" '^WM_NAME([A-Z_]*) = "тарвилон"$'
# What taskbars that list icon names show: the application title.
check "icon name tarvilon" has "$props" '^WM_ICON_NAME(STRING) = "tarvilon"$'
check "icon name tarvilon, UTF-8" has "$props" '^_NET_WM_ICON_NAME(UTF8_STRING) = "tarvilon"$'
check "cannot be maximised" lacks "$props" '_NET_WM_ACTION_MAXIMIZE'
check "cannot be resized" lacks "$props" '_NET_WM_ACTION_RESIZE'
check "can be minimised" has "$props" '_NET_WM_ACTION_MINIMIZE'
check "can be closed" has "$props" '_NET_WM_ACTION_CLOSE'

# The frame's outer corner: the client's corner less the frame's left and top.
geometry() {
    local info extents
    info=$(xwininfo -id "$window")
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left _ top _ <<<"$extents"
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    echo "$((x - left)),$((y - top)) ${w}x${h}"
}
# The window manager may still be settling the frame; wait as QTRY does.
at_home() { test "$(geometry)" = "388,264 313x91"; }
check "frame at 388,264, client 313x91" x11_poll at_home

xdotool windowminimize --sync "$window"
check "minimised" has "$(xprop -id "$window" _NET_WM_STATE)" '_NET_WM_STATE_HIDDEN'
# Asked to activate an iconified window, openbox restores it.
xdotool windowactivate "$window" 2>/dev/null
restored() {
    xwininfo -id "$window" | grep -q IsViewable &&
        lacks "$(xprop -id "$window" _NET_WM_STATE)" '_NET_WM_STATE_HIDDEN'
}
check "restored" x11_poll restored
check "restored where it was, as it was" x11_poll at_home

xdotool windowactivate --sync "$window" key alt+F4
ended() { ! kill -0 "$pid" 2>/dev/null; }
if x11_poll ended; then
    status=0
    wait "$pid" || status=$?
    check "exit code 0 after Alt+F4" test "$status" -eq 0
else
    check "the program ends after Alt+F4" false
    kill "$pid"
fi

exit $((failures > 0))
