# Sourced by scripts/screenshot and the X11 tests, Linux's and wine's: a
# virtual X screen (Xvfb) with openbox as the window manager, so windows get
# the frame, caption and title-bar buttons a desktop gives them. Needs xvfb,
# openbox, xdotool and x11-utils (scripts/install-deps installs them).
#
#   x11_start 800x480       start both, export DISPLAY and the session's own
#                           XDG_RUNTIME_DIR; stopped and removed on exit
#   x11_wait_window CLASS   print the id of the first visible window of the
#                           WM_CLASS once the window manager has framed it
#   x11_wait_painted FILE   grab the screen to FILE once two grabs agree
#   x11_close WINDOW PID    press Alt+F4 on the window until the process ends;
#                           fails when it has not ended after some tries

x11_pids=()
x11_scratch=

x11_stop() {
    local pid
    for pid in "${x11_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${x11_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    x11_pids=()
    [ -z "$x11_scratch" ] || rm -rf "$x11_scratch"
    x11_scratch=
}

# Polls `$@` every tenth of a second until it succeeds; fails after ten
# seconds, or after $x11_tries tries where the caller sets it.
x11_poll() {
    local tries=${x11_tries:-100}
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

x11_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

x11_start() {
    local size=$1 fifo display
    fifo=$(mktemp -u) && mkfifo "$fifo"
    # -displayfd: Xvfb picks a free display and writes its number once ready.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    x11_pids+=($!)
    trap x11_stop EXIT
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
    # The session's own folders, gone when it ends: openbox reads no settings
    # of the user's and writes its log into no home, and the session's
    # programs keep what is theirs alone (sockets, the settings daemon's
    # file) in a runtime folder of its own.
    x11_scratch=$(mktemp -d)
    mkdir -m 0700 "$x11_scratch/runtime"
    export XDG_RUNTIME_DIR=$x11_scratch/runtime
    HOME=$x11_scratch XDG_CONFIG_HOME=$x11_scratch/.config XDG_CACHE_HOME=$x11_scratch/.cache \
        XDG_DATA_HOME=$x11_scratch/.local/share XDG_STATE_HOME=$x11_scratch/.local/state \
        openbox --sm-disable >/dev/null 2>&1 &
    x11_pids+=($!)
    x11_poll x11_wm_running || { echo "x11-session: openbox did not start" >&2; return 1; }
}

x11_framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; }

x11_wait_window() {
    local class=$1 window
    window=$(timeout 20 xdotool search --sync --onlyvisible --class "$class" | head -n 1)
    [ -n "$window" ] || { echo "x11-session: no window of class $class" >&2; return 1; }
    x11_poll x11_framed "$window" || { echo "x11-session: window $window never framed" >&2; return 1; }
    echo "$window"
}

x11_grabs_agree() {
    import -window root "$1.next.png"
    if [ -f "$1" ] && cmp -s <(convert "$1" rgb:-) <(convert "$1.next.png" rgb:-); then
        rm -f "$1.next.png"
        return 0
    fi
    mv "$1.next.png" "$1"
    return 1
}

x11_wait_painted() {
    rm -f "$1"
    x11_poll x11_grabs_agree "$1"
}

# A key press can reach the X server before the window manager has given the
# window the focus, and a loaded machine (or a sanitizer build) may take
# seconds to end the process: press again while it runs, and wait long enough.
x11_close() {
    local window=$1 pid=$2 tries=5
    x11_process_ended() { ! kill -0 "$pid" 2>/dev/null; }
    while [ "$tries" -gt 0 ]; do
        xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null
        x11_poll x11_process_ended && return 0
        tries=$((tries - 1))
    done
    return 1
}
