# Sourced by the shell tests whose programs start processes of their own
# that leave them (a D-Bus service is started as a daemon: its parent exits
# at once, and it would become init's): the test ends every one of them, by
# its pid, also when it fails, so that none outlives it holding ctest's
# output open or a socket the next run needs.
#
#   own_processes_adopt "$0" "$@"   first thing: runs the script again, once,
#                                   as the reaper of every process below it
#                                   (PR_SET_CHILD_SUBREAPER): one left by its
#                                   parent becomes the script's child
#   own_processes_end               ends every child of the script by its
#                                   pid, adopted ones too, until none is left:
#                                   SIGTERM, SIGKILL after ten seconds; fails
#                                   if one is still there after a minute

own_processes_adopt() {
    [ -z "${TARVILON_OWN_PROCESSES:-}" ] || return 0
    # Kept across exec, so the script run again is the reaper.
    TARVILON_OWN_PROCESSES=1 exec /usr/bin/python3 -c '
import ctypes, os, sys
PR_SET_CHILD_SUBREAPER = 36
if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
    sys.exit("cannot become the reaper of the processes below: " + os.strerror(ctypes.get_errno()))
os.execvp(sys.argv[1], sys.argv[1:])
' bash "$@"
}

# The pids of this shell's children, zombies included, into
# own_processes_children. Read from /proc with builtins only: a command
# substitution would be a child of its own.
own_processes_list() {
    local stat line pid rest ppid
    own_processes_children=()
    for stat in /proc/[0-9]*/stat; do
        read -r line 2>/dev/null <"$stat" || continue  # ended meanwhile
        pid=${stat#/proc/}
        pid=${pid%/stat}
        rest=${line##*) }  # past the command's name, which may hold anything
        read -r _ ppid _ <<<"$rest"
        [ "$ppid" = "$$" ] && own_processes_children+=("$pid")
    done
    return 0
}

own_processes_end() {
    local pid signal=TERM started=$SECONDS
    while :; do
        own_processes_list
        [ ${#own_processes_children[@]} -gt 0 ] || return 0
        # Bash reaps each child as it ends, its own jobs and adopted ones.
        [ $((SECONDS - started)) -lt 10 ] || signal=KILL  # one that ignores SIGTERM
        if [ $((SECONDS - started)) -ge 60 ]; then
            echo "own processes: still running after a minute: ${own_processes_children[*]}" >&2
            return 1
        fi
        for pid in "${own_processes_children[@]}"; do kill -s "$signal" "$pid" 2>/dev/null || true; done
        sleep 0.1
    done
}
