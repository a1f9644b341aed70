# Sourced by scripts/screenshot and the X11 tests, Linux's and wine's: a
# virtual X screen (Xvfb) with openbox as the window manager, so windows get
# the frame, caption and title-bar buttons a desktop gives them. Needs xvfb,
# openbox, xdotool and x11-utils (scripts/install-deps installs them).
#
#   x11_start 800x480       start both, export DISPLAY and the session's own
#                           XDG_RUNTIME_DIR; stopped and removed on exit, also
#                           when SIGTERM, SIGINT or SIGHUP ends the script (bash
#                           takes the signal once its command in the
#                           foreground has returned)
#   x11_stop                end both, by their pids, reap them, and remove
#                           the session's folders
#   x11_poll COMMAND...     poll COMMAND every tenth of a second until it
#                           succeeds; fails after $x11_patience seconds (30)
#   x11_wait_window CLASS [PID]
#                           print the id of the first visible window of the
#                           WM_CLASS once the window manager has framed it;
#                           fails at once when the process PID has ended
#   x11_wait_painted FILE   grab the screen to FILE once two grabs agree
#   x11_close WINDOW PID    press Alt+F4 on the window until the process ends;
#                           fails when it has not ended after some tries
#
# Every wait polls for what it waits for, with a deadline generous for a
# machine busy with other builds (a sanitizer build among parallel tests can
# take seconds where an idle machine takes milliseconds): a wait that is met
# costs no more than it takes, and one that is not fails with what it waited for.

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

x11_poll() {
    local deadline=$((SECONDS + ${x11_patience:-30}))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

x11_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

x11_start() {
    local size=$1 fifo display openbox_pid
    # The EXIT trap runs when a signal ends the script too.
    trap 'exit 143' TERM
    trap 'exit 130' INT
    trap 'exit 129' HUP
    trap x11_stop EXIT
    # The session's own folders, gone when it ends: openbox reads no settings
    # of the user's and writes its log into no home, and the session's
    # programs keep what is theirs alone (sockets, the settings daemon's
    # file) in a runtime folder of its own. Xvfb's and openbox's messages
    # wait there too, for a failure to show.
    x11_scratch=$(mktemp -d)
    fifo=$x11_scratch/display && mkfifo "$fifo"
    # -displayfd: Xvfb picks a free display and writes its number once ready.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >"$x11_scratch/xvfb.log" 2>&1 &
    x11_pids+=($!)
    read -r display <"$fifo" || true
    [ -n "$display" ] || { echo "x11-session: Xvfb did not start:" >&2; cat "$x11_scratch/xvfb.log" >&2; return 1; }
    export DISPLAY=":$display"
    mkdir -m 0700 "$x11_scratch/runtime"
    export XDG_RUNTIME_DIR=$x11_scratch/runtime
    HOME=$x11_scratch XDG_CONFIG_HOME=$x11_scratch/.config XDG_CACHE_HOME=$x11_scratch/.cache \
        XDG_DATA_HOME=$x11_scratch/.local/share XDG_STATE_HOME=$x11_scratch/.local/state \
        openbox --sm-disable >"$x11_scratch/openbox.log" 2>&1 &
    openbox_pid=$!
    x11_pids+=("$openbox_pid")
    # Its first start on a busy machine (fonts, theme) can take many seconds.
    x11_wm_up_or_gone() { x11_wm_running || ! kill -0 "$openbox_pid" 2>/dev/null; }
    if ! x11_patience=${x11_patience:-120} x11_poll x11_wm_up_or_gone || ! x11_wm_running; then
        echo "x11-session: openbox did not start:" >&2
        kill -0 "$openbox_pid" 2>/dev/null && echo "  still starting after ${x11_patience:-120} s" >&2
        cat "$x11_scratch/openbox.log" >&2
        return 1
    fi
}

x11_framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; }

x11_wait_window() {
    local class=$1 pid=${2:-} window=
    x11_window_or_gone() {
        window=$(xdotool search --onlyvisible --class "$class" 2>/dev/null | head -n 1)
        [ -n "$window" ] || { [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; }
    }
    # The program's first window: its start on a busy machine, under a sanitizer.
    x11_patience=${x11_patience:-120} x11_poll x11_window_or_gone
    if [ -z "$window" ]; then
        if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "x11-session: the process $pid ended without a window of class $class" >&2
        else
            echo "x11-session: no window of class $class" >&2
        fi
        return 1
    fi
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
    local window=$1 pid=$2 tries=6
    x11_process_ended() { ! kill -0 "$pid" 2>/dev/null; }
    while [ "$tries" -gt 0 ]; do
        timeout 10 xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
        x11_patience=10 x11_poll x11_process_ended && return 0
        tries=$((tries - 1))
    done
    return 1
}
