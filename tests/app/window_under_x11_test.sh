#!/usr/bin/env bash
# The real program under a real X server with a window manager: what the
# desktop sees of the window (class, caption, icon name, place, size, what may
# be done with it), minimise and restore, where an error box stands, and the
# exit code after Alt+F4.
#
#   window_under_x11_test.sh path/to/tarvilon
set -uo pipefail
program=$1
source "$(dirname "$0")/../../scripts/x11-session.bash"

failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); return 1; fi
}
has() { grep -q -- "$2" <<<"$1"; }
lacks() { ! grep -q -- "$2" <<<"$1"; }

x11_start 1024x768 || exit 1
# The program runs in an empty folder of its own, where its file dialog
# starts: a name typed there has nothing to complete, so no completion list
# can take the Enter meant for the dialog (typing a full path into /tmp,
# which CI fills, could).
folder=$(mktemp -d)
# A home of its own, fresh: the program keeps nothing between runs, so it
# must be as empty after the run, both dialogs used, as before.
home=$(mktemp -d)
# fontconfig keeps its own cache of the fonts in the home where the system's
# is missing or older than a font folder: no file of the program's, so it
# goes to a folder of the test's, after the system's configuration.
fonts=$(mktemp -d)
# The program ends with the test, also when a check fails or the test is
# ended: by its pid, then the screen.
pid=
end_test() {
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
    x11_stop
    rm -rf "$folder" "$home" "$fonts"
}
trap end_test EXIT
cat > "$fonts/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$fonts/cache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
</fontconfig>
EOF
# In the C locale (a build daemon's, a bare login's), where Xlib, which Qt
# writes WM_NAME with, would label the caption's UTF-8 bytes Latin-1: the
# caption for older window managers must be right there too.
(cd "$folder" && exec env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    LC_ALL=C HOME="$home" FONTCONFIG_FILE="$fonts/fonts.conf" "$program") &
pid=$!
window=$(x11_wait_window tarvilon "$pid") || exit 1

# xprop shows the caption's letters as they are in a UTF-8 locale alone (in C
# it escapes them), whatever the suite's locale. The legacy caption is the
# program's once Qt has shown the window, which may come after it is mapped:
# up to half a minute for that.
for _ in $(seq 300); do
    LC_ALL=C.UTF-8 xprop -id "$window" WM_NAME | grep -q '= "тарвилон"$' && break
    sleep 0.1
done
props=$(LC_ALL=C.UTF-8 xprop -id "$window" WM_CLASS WM_NAME _NET_WM_NAME WM_ICON_NAME _NET_WM_ICON_NAME \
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
# openbox sets the state a moment after the window is unmapped.
minimised() { has "$(xprop -id "$window" _NET_WM_STATE)" '_NET_WM_STATE_HIDDEN'; }
check "minimised" x11_poll minimised
# Asked to activate an iconified window, openbox restores it.
xdotool windowactivate "$window" 2>/dev/null
restored() {
    xwininfo -id "$window" | grep -q IsViewable &&
        lacks "$(xprop -id "$window" _NET_WM_STATE)" '_NET_WM_STATE_HIDDEN'
}
check "restored" x11_poll restored
check "restored where it was, as it was" x11_poll at_home

# An error box as a user meets one: a count typed, then a file chosen that is
# not there. Like the system's message box it stands in the middle of the
# screen, frame and title bar included.
frame_of() {  # frame_of WINDOW: the x, y, width and height of its whole frame
    local info left right top bottom
    info=$(xwininfo -id "$1")
    read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    echo "$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") - left))" \
        "$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") - top))" \
        "$(($(sed -n 's/.*Width: *//p' <<<"$info") + left + right))" \
        "$(($(sed -n 's/.*Height: *//p' <<<"$info") + top + bottom))"
}
# The file dialog: active, and framed once the window manager has taken it.
another_active() { other=$(xdotool getactivewindow) && [ "$other" != "$window" ] && x11_framed "$other"; }
box_shown() { box=$(xdotool search --onlyvisible --name '^tarvilon$' | head -n 1) && [ -n "$box" ] && x11_framed "$box"; }
box_centred() {
    local x y w h
    read -r x y w h <<<"$(frame_of "$box")"
    local across=$((2 * x + w - 1024)) down=$((2 * y + h - 768))
    [ "${across#-}" -le 1 ] && [ "${down#-}" -le 1 ]
}
box_closed() { ! xwininfo -id "$box" 2>/dev/null | grep -q IsViewable; }
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 284 74 click 1 type 5   # the count box
xdotool mousemove --window "$window" 84 32 click 1           # "шифровать"
if check "the file dialog opens" x11_poll another_active; then
    xdotool key ctrl+a type "missing.txt"
    xdotool key Return
    # The sanitizer build, among a suite of parallel tests, can take seconds.
    if x11_patience=60 check "an error box appears" x11_poll box_shown; then
        check "the error box in the middle of the screen" x11_poll box_centred ||
            echo "  its frame: $(frame_of "$box") on 1024x768"
        xdotool windowactivate --sync "$box" key Return
        check "the error box closes with Enter" x11_poll box_closed
    fi
fi

# The other dialog, cancelled: the program says that no file was chosen.
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 228 32 click 1          # "дешифровать"
if check "the other file dialog opens" x11_poll another_active; then
    xdotool key Escape
    message_shown() {
        box=$(xdotool search --onlyvisible --name '^Information$' | head -n 1) && [ -n "$box" ] && x11_framed "$box"
    }
    if x11_patience=60 check "a message says no file was chosen" x11_poll message_shown; then
        xdotool windowactivate --sync "$box" key Return
        check "the message closes with Enter" x11_poll box_closed
    fi
fi

if x11_close "$window" "$pid"; then
    status=0
    wait "$pid" || status=$?
    pid=
    check "exit code 0 after Alt+F4" test "$status" -eq 0
    left=$(find "$home" -mindepth 1)
    check "nothing left in the home folder" test -z "$left" || echo "  left there: $left"
else
    check "the program ends after Alt+F4" false
fi

exit $((failures > 0))
